# The program loads no window library when it starts: SDL and what it brings (X11, Wayland, sound)
# come only with the window module, so that a headless game starts without them.
#   PROGRAM  the program
#   MODULE   the window module

file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${PROGRAM}" RESOLVED_DEPENDENCIES_VAR program_libraries
     UNRESOLVED_DEPENDENCIES_VAR unresolved)
file(GET_RUNTIME_DEPENDENCIES MODULES "${MODULE}" RESOLVED_DEPENDENCIES_VAR module_libraries
     UNRESOLVED_DEPENDENCIES_VAR unresolved)
if(NOT module_libraries MATCHES "libSDL2")
  message(FATAL_ERROR "the window module does not link SDL:\n${module_libraries}")
endif()
foreach(library IN LISTS program_libraries)
  if(library MATCHES "libSDL2|libX11|libwayland|libpulse|libasound")
    message(FATAL_ERROR "the program links ${library}")
  endif()
endforeach()
