# Installs the build into a fresh prefix and checks that everything lands in its standard place
# and that the installed program finds its font when started from the root directory.
#   BUILD_DIR  the build tree
#   WORK_DIR   a fresh directory for the installation (prefix/) and the menu screenshot
#   GOLDEN     the opening menu screen as the game's tests know it
#   VERSION    the version the program must print
#   MODULE_DIR where the window module is installed, from the prefix

cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)

file(REMOVE_RECURSE "${WORK_DIR}")
set(PREFIX "${WORK_DIR}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}${err}")
endif()

set(installed
  bin/quadrake
  bin/quadrake-server
  ${MODULE_DIR}/quadrake_window.so
  share/quadrake/quadrake.fod
  share/applications/quadrake.desktop
  share/man/man6/quadrake.6)
foreach(size 32 48 64 128 256)
  list(APPEND installed share/icons/hicolor/${size}x${size}/apps/quadrake.png)
endforeach()
foreach(name IN LISTS installed)
  if(NOT EXISTS "${PREFIX}/${name}")
    message(FATAL_ERROR "${name} was not installed")
  endif()
endforeach()

file(STRINGS "${PREFIX}/share/applications/quadrake.desktop" desktop)
foreach(line "Exec=quadrake" "Icon=quadrake" "Type=Application" "Actions=PlayWithExtras;"
             "[Desktop Action PlayWithExtras]" "Exec=quadrake --extras")
  if(NOT line IN_LIST desktop)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
file(READ "${PREFIX}/share/man/man6/quadrake.6" manual)
if(NOT manual MATCHES "\"quadrake ${VERSION}\"")
  message(FATAL_ERROR "the manual page does not name version ${VERSION}")
endif()

execute_process(COMMAND "${PREFIX}/bin/quadrake" --version
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "quadrake ${VERSION}\n")
  message(FATAL_ERROR "--version printed \"${out}\" (status ${status})")
endif()

# Without a display the installed program loads its window module and then finds no display.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        "${PREFIX}/bin/quadrake"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err MATCHES "no display")
  message(FATAL_ERROR "without a display the installed program said \"${err}\" (status ${status})")
endif()

# From /, where no font lies: the menu must still show its text.
file(WRITE "${WORK_DIR}/menu.txt" "wait 200\nscreenshot ${WORK_DIR}/menu.png\nquit\n")
execute_process(COMMAND "${PREFIX}/bin/quadrake" --headless --script "${WORK_DIR}/menu.txt"
                WORKING_DIRECTORY /
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed program ended with status ${status}:\n${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/menu.png" "${GOLDEN}"
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "the installed program's menu differs from ${GOLDEN}: its font was not found")
endif()

# Without its window module the installed program says where it looked, in the install's folders.
file(REMOVE "${PREFIX}/${MODULE_DIR}/quadrake_window.so")
execute_process(COMMAND "${PREFIX}/bin/quadrake"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(looked "quadrake: cannot load the window: quadrake_window.so is neither in ${PREFIX}/${MODULE_DIR} nor in ${PREFIX}/bin\n")
if(NOT status EQUAL 1 OR NOT err STREQUAL looked)
  message(FATAL_ERROR "without its window module the installed program said \"${err}\" (status ${status}), not \"${looked}\"")
endif()
