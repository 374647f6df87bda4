# The Windows build (cross-built with MinGW-w64, see scripts/build-windows.sh):
# the program, varnel-cli with its sheet helper, the tests that need neither a
# display nor the module simulator (it serves a Linux pseudo-terminal; the line
# is tried under Wine by scripts/test-windows.sh), and the portable folder and
# installer (packaging/windows).

# The DLLs the programs load besides the system's: Qt's, libzip's, zlib's and
# the MinGW runtime's. Tests run under Wine with these folders on the path.
set(VARNEL_WINDOWS_DLL_DIRS)
get_target_property(qt_configs Qt6::Core IMPORTED_CONFIGURATIONS)
list(GET qt_configs 0 qt_config)
get_target_property(qt_core Qt6::Core IMPORTED_LOCATION_${qt_config})
get_filename_component(folder "${qt_core}" DIRECTORY)
list(APPEND VARNEL_WINDOWS_DLL_DIRS ${folder})
find_package(PkgConfig REQUIRED)
pkg_get_variable(libzip_bindir libzip bindir)
set(VARNEL_WINDOWS_LIBZIP_DLL ${libzip_bindir}/libzip.dll)
list(APPEND VARNEL_WINDOWS_DLL_DIRS ${libzip_bindir})
set(VARNEL_WINDOWS_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    find_file(path_${dll} ${dll} PATHS /usr/${VARNEL_MINGW_PREFIX}/lib /usr/${VARNEL_MINGW_PREFIX}/bin
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    set(path ${path_${dll}})
  endif()
  if(NOT path)
    message(FATAL_ERROR "The MinGW runtime library ${dll} was not found")
  endif()
  get_filename_component(path ${path} REALPATH)
  list(APPEND VARNEL_WINDOWS_RUNTIME_DLLS ${path})
  get_filename_component(folder ${path} DIRECTORY)
  list(APPEND VARNEL_WINDOWS_DLL_DIRS ${folder})
endforeach()
list(REMOVE_DUPLICATES VARNEL_WINDOWS_DLL_DIRS)

# CTest runs the Windows test programs under Wine, with the DLL folders known.
if(CMAKE_CROSSCOMPILING)
  string(REPLACE ";" ":" dll_path "${VARNEL_WINDOWS_DLL_DIRS}")
  file(WRITE ${CMAKE_BINARY_DIR}/run-under-wine.sh
       "#!/bin/sh\nVARNEL_WINE_DLL_DIRS='${dll_path}' exec '${PROJECT_SOURCE_DIR}/scripts/wine-run.sh' \"$@\"\n")
  file(CHMOD ${CMAKE_BINARY_DIR}/run-under-wine.sh
       PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/run-under-wine.sh)
endif()

# Qt's own texts in Polish (qtbase_pl.qm), for the folder and the tests.
# Qt for Windows built from qtbase alone has no translations: the build
# machine's (Debian's qt6-translations-l10n) serve, as a .qm file is the same
# on every system.
set(VARNEL_WINDOWS_QT_TRANSLATIONS "" CACHE PATH "The folder of Qt for Windows' translations (qtbase_pl.qm)")
if(NOT VARNEL_WINDOWS_QT_TRANSLATIONS)
  foreach(folder ${QT6_INSTALL_PREFIX}/translations ${QT_HOST_PATH}/share/qt6/translations /usr/share/qt6/translations)
    if(EXISTS ${folder}/qtbase_pl.qm)
      set(VARNEL_WINDOWS_QT_TRANSLATIONS ${folder})
      break()
    endif()
  endforeach()
endif()

add_subdirectory(tools/varnel-cli)

add_subdirectory(tests/support)
add_subdirectory(tests/config)
add_subdirectory(tests/windows)

# The two windows of the start-up benchmark (bench_startup on Linux), timed
# under Wine by scripts/bench-windows-startup.sh.
add_executable(startup_program bench/startup_program.cpp)
target_link_libraries(startup_program PRIVATE varnel_app)
add_executable(startup_bare bench/startup_bare.cpp)
target_link_libraries(startup_bare PRIVATE Qt6::Widgets)
set_target_properties(startup_program startup_bare PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

add_subdirectory(packaging/windows)
