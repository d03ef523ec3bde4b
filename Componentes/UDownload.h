// Downloads a URL into a file, blocking the caller until the transfer ends
// while the window keeps painting and a progress bar follows the bytes. The
// windows take no input meanwhile: keys and clicks are dropped, not replayed
// after the download, and their close boxes do nothing. The
// file appears only when the whole transfer succeeded: the bytes go to a
// temporary file beside it that is renamed at the end.
#pragma once

#include <QObject>
#include <QPointer>
#include <stdexcept>

class TProgressBarEx;

// Refusals of the downloader ("Informe a URL", ...).
class EDownloadError : public std::runtime_error
{
public:
    explicit EDownloadError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};

// Receives the transfer's progress and shows it on the progress bar.
class TBindStatusCallback
{
public:
    TProgressBarEx *ProgressBar() const;
    void SetProgressBar(TProgressBarEx *bar);
    // Bytes received so far of the total (-1 when the server did not say).
    void OnProgress(qint64 progress, qint64 progressMax);

private:
    QPointer<TProgressBarEx> m_progress;
};

class TDownload : public QObject
{
    Q_OBJECT
public:
    explicit TDownload(QObject *owner = nullptr);

    QString FileName() const { return m_file; }
    void SetFileName(const QString &file) { m_file = file; }
    QString URLDownload() const { return m_url; }
    void SetURLDownload(const QString &url) { m_url = url; }
    TProgressBarEx *ProgressBar() const;
    void SetProgressBar(TProgressBarEx *bar);

    // Downloads URLDownload into FileName; false when the transfer failed
    // (the caller reports). Raises EDownloadError without URL or file, and
    // while another download is still running.
    bool Execute();
    // Whether a download is running now (in this program).
    static bool Running();

private:
    QString m_file;
    QString m_url;
    QPointer<TProgressBarEx> m_progress; // not owned
    TBindStatusCallback m_bsc;
};
