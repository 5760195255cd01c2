# The tools that the build runs (the menu font's encoder, the cell fonts' embedder and the icon), built for
# this machine with its own compiler while the game is built for the browser.
include(ExternalProject)
set(build_tools_dir ${CMAKE_BINARY_DIR}/build_tools)
ExternalProject_Add(build_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/src/web/build_tools
  BINARY_DIR ${build_tools_dir}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DQUADRAKE_TOOLS=${PROJECT_SOURCE_DIR}/tools
  BUILD_BYPRODUCTS ${build_tools_dir}/encode_font ${build_tools_dir}/embed_psf ${build_tools_dir}/make_icon
  INSTALL_COMMAND ""
  # Rebuilt when a tool's source changes.
  BUILD_ALWAYS ON)
foreach(tool encode_font embed_psf make_icon)
  add_executable(${tool} IMPORTED)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${build_tools_dir}/${tool})
  add_dependencies(${tool} build_tools)
endforeach()
