# The programs read their texture from the working directory; this puts the
# image into the calling folder's build folder, beside its executable, so that
# it is a ready place to start it. configure_file copies it again whenever it
# changes.
function(copy_earth_image_beside_programs)
  set(earth_image ${PROJECT_SOURCE_DIR}/data/earth2048.bmp)
  if(EXISTS ${earth_image})
    configure_file(${earth_image} ${CMAKE_CURRENT_BINARY_DIR}/earth2048.bmp COPYONLY)
  endif()
endfunction()
