# Only the data layer talks to the MariaDB client library: every other folder
# goes through data::Connection, so reconnection, session settings and quoting
# stay in one place. The library's headers sit in the compiler's default path,
# so nothing else stops an include; this script does. It reads every source
# file of the tree (found by glob, so new folders are covered without being
# named) and fails on a MariaDB header or a `mysql_` name outside platform/data.
#
#   cmake -DROOT=<source tree> -DBUILD=<build tree> -P DataLayerFence.cmake
cmake_minimum_required(VERSION 3.25)

set(allowed "${ROOT}/platform/data/")
set(include_re "#[ \t]*include[ \t]*[<\"]([^>\"]*/)?(mariadb/|mysql|errmsg\\.h|ma_[a-z_]*\\.h)")
set(name_re "(^|[^A-Za-z0-9_])(mysql_[a-z_]+|st_mysql)")

file(GLOB tops LIST_DIRECTORIES true "${ROOT}/*")
set(offences)
foreach(top ${tops})
  get_filename_component(name "${top}" NAME)
  # Build trees (the configured one or any other) and hidden folders hold no sources of ours.
  if(NOT IS_DIRECTORY "${top}" OR name MATCHES "^\\." OR top STREQUAL BUILD OR EXISTS "${top}/CMakeCache.txt")
    continue()
  endif()
  file(GLOB_RECURSE files "${top}/*.h" "${top}/*.hpp" "${top}/*.c" "${top}/*.cc" "${top}/*.cpp")
  foreach(file ${files})
    string(FIND "${file}" "${allowed}" at)
    if(at EQUAL 0)
      continue()
    endif()
    file(STRINGS "${file}" hits REGEX "${include_re}|${name_re}")
    foreach(hit ${hits})
      file(RELATIVE_PATH rel "${ROOT}" "${file}")
      string(STRIP "${hit}" hit)
      list(APPEND offences "  ${rel}: ${hit}")
    endforeach()
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n" text)
  message(FATAL_ERROR "The MariaDB client library is used outside platform/data "
                      "(go through data::Connection instead):\n${text}")
endif()
