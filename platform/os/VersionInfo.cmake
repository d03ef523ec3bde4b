# The program's version information: a Linux executable carries no version
# resource, so the values are fixed at build time and compiled into platform_os.
set(OFFICE_FILE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0"
    CACHE STRING "FileVersion of the program")
set(OFFICE_MODULE_CODE "LRVT" CACHE STRING "Module code (COD) of the program")
set(OFFICE_PRODUCT_NAME "Escritorio" CACHE STRING "ProductName of the program")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/VersionValues.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/VersionValues.h @ONLY)
target_include_directories(platform_os PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
