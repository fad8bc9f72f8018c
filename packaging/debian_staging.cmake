# Run by cpack after it has installed the program into its staging tree and
# before it makes the package: the parts Debian asks for that a plain
# install does not have.  Everything here is reproducible (gzip -n: no name,
# no time stamp), so the same sources give the same package contents.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

function(gzip_best path)
  execute_process(COMMAND gzip -9n -f "${path}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${path} failed")
  endif()
endfunction()

# Manual pages: gzip -9n.
file(GLOB_RECURSE pages "${usr}/share/man/*.[1-9]")
foreach(page IN LISTS pages)
  gzip_best("${page}")
endforeach()

# The copyright file, uncompressed, and the changelog, compressed.
file(MAKE_DIRECTORY "${doc}")
file(COPY "${CPACK_ZOLMIRA_DEBIAN_DIR}/copyright" DESTINATION "${doc}" FILE_PERMISSIONS ${readable})
configure_file("${CPACK_ZOLMIRA_DEBIAN_DIR}/changelog.in" "${doc}/changelog.Debian" @ONLY)
file(CHMOD "${doc}/changelog.Debian" PERMISSIONS ${readable})
gzip_best("${doc}/changelog.Debian")
