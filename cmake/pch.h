// Precompiled for every target: the Qt headers nearly every file includes.
#pragma once
#ifdef __cplusplus
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <memory>
#include <stdexcept>
#include <functional>
#include <vector>
#endif
