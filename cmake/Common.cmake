# Shared settings for every target of the project.
option(OFFICE_WERROR "Treat compiler warnings as errors" ON)
function(office_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(OFFICE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  # One precompiled header for the whole build, made by the first target and
  # reused by the others (every target compiles with the same options): one
  # per target cost some 150 MB each, most of a build folder's size.
  get_property(_pch_target GLOBAL PROPERTY OFFICE_PCH_TARGET)
  if(_pch_target)
    target_precompile_headers(${target} REUSE_FROM ${_pch_target})
  else()
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
    set_property(GLOBAL PROPERTY OFFICE_PCH_TARGET ${target})
  endif()
endfunction()

# office_library(NAME SOURCES ... DEPS ... PRIVATE_DEPS ...): one static library per folder.
# DEPS are exposed to whoever links the library (their headers included); PRIVATE_DEPS
# are its own business (linked, but their headers are out of reach of the folders above).
function(office_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY OFFICE_LIBRARIES ${name})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  office_target_defaults(${name})
endfunction()

# office_test(NAME SOURCES ... DEPS ...): one GoogleTest executable per folder,
# run with the offscreen platform so widgets work without a display.
function(office_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS} GTest::gtest)
  office_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
endfunction()

# The folder's sources and its dependencies; a name that is not a target is a mistake
# (a typo or a folder listed before it is built) and stops the configure.
macro(_office_folder_parts)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return() # a folder joins the build when its code does (return leaves the calling function)
  endif()
  set(deps ${ARG_DEPS})
  set(private_deps ${ARG_PRIVATE_DEPS})
  foreach(d ${deps} ${private_deps})
    if(NOT TARGET ${d})
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: dependency '${d}' is not a target")
    endif()
  endforeach()
endmacro()

# office_folder_library(NAME DEPS ... [PRIVATE_DEPS ...]): a folder's library from every .cpp
# in it (not its subfolders).
function(office_folder_library name)
  _office_folder_parts(${ARGN})
  office_library(${name} SOURCES ${sources} DEPS ${deps} PRIVATE_DEPS ${private_deps})
endfunction()

# office_folder_test(NAME DEPS ...): the folder's test executable from every .cpp in it.
function(office_folder_test name)
  _office_folder_parts(${ARGN})
  office_test(${name} SOURCES ${sources} DEPS ${deps})
endfunction()

# office_header_check(): for every header of every library (sources added later
# with target_sources included), a one-line .cpp that includes it, compiled
# without the precompiled header, so a header that leans on what another
# include happened to bring fails the build. Each header is its own object in
# the ordinary build: built in parallel with everything else, and cached by
# ccache, since the .cpp names the header relative to the project's root.
# Only the parse matters here, so no optimisation and no debug information.
function(office_header_check)
  get_property(libraries GLOBAL PROPERTY OFFICE_LIBRARIES)
  set(targets)
  foreach(lib ${libraries})
    get_target_property(sources ${lib} SOURCES)
    get_target_property(dir ${lib} SOURCE_DIR)
    set(units)
    foreach(src ${sources})
      if(NOT src MATCHES "\\.h$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${src})
        set(src ${dir}/${src})
      endif()
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      string(MAKE_C_IDENTIFIER ${rel} unit)
      set(cpp ${CMAKE_BINARY_DIR}/headers_standalone/${unit}.cpp)
      set(text "#include \"${rel}\"\n")
      if(EXISTS ${cpp})
        file(READ ${cpp} old)
      else()
        set(old "")
      endif()
      if(NOT old STREQUAL text)
        file(WRITE ${cpp} ${text})
      endif()
      list(APPEND units ${cpp})
    endforeach()
    if(units)
      add_library(headers_${lib} OBJECT ${units})
      target_link_libraries(headers_${lib} PRIVATE ${lib})
      target_include_directories(headers_${lib} PRIVATE ${PROJECT_SOURCE_DIR})
      office_target_defaults(headers_${lib}) # the same warnings and definitions ...
      set_target_properties(headers_${lib} PROPERTIES AUTOMOC OFF DISABLE_PRECOMPILE_HEADERS ON) # ... but no PCH
      target_compile_options(headers_${lib} PRIVATE -O0 -g0)
      list(APPEND targets headers_${lib})
    endif()
  endforeach()
  # Builds only the check: cmake --build build --target headers_standalone
  add_custom_target(headers_standalone DEPENDS ${targets})
endfunction()
