# Run by cpack on the staged tree before it is packed: the manual pages and the
# changelog compressed with gzip -9n (no name, no time stamp: the same bytes every build),
# whichever install rule put them there.
find_program(XAS_GZIP gzip REQUIRED)
file(GLOB_RECURSE pages LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man*/*")
file(GLOB_RECURSE changelogs LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/ornik/changelog")
foreach(f IN LISTS pages changelogs)
  if(NOT f MATCHES "\\.gz$")
    execute_process(COMMAND ${XAS_GZIP} -9nf "${f}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "gzip ${f} failed")
    endif()
  endif()
endforeach()
