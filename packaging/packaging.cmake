# Installing, and the packages: a .zip of the Windows program, and a .deb of
# a build configured with -DNATJOIN_STATIC=OFF (a static build offers none).
set(CPACK_PACKAGE_NAME natjoin)
set(CPACK_PACKAGE_VENDOR "the natjoin authors")
set(CPACK_PACKAGE_CONTACT "natjoin developers <natjoin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "natural join of the relations in one text file, shown step by step")
set(pakolt ${CMAKE_BINARY_DIR}/packaging)

# The web page, which both packages carry: built with emscripten in a build
# folder of its own (NATJOIN_PAGE_BUILD, set in CMakeLists.txt), as `emcmake
# cmake -S . -B build-web` builds it, only when a package is made (cpack) or
# the program installed, not by every build of the program. The test command
# points it at build-web, so that the packages carry the very page it tests:
# clang builds the WebAssembly a little differently from one build to the
# next, so a page built again is not the same bytes. Without emscripten the
# program still builds, but a package is refused when it is made rather than
# made without its page.
function(natjoin_page_for_packages)
  set(page_build ${NATJOIN_PAGE_BUILD})
  find_program(NATJOIN_EMCMAKE emcmake)
  if(NOT NATJOIN_EMCMAKE OR NOT EXISTS "${NATJOIN_EMCMAKE}")
    message(STATUS "natjoin: no emscripten (emcmake): the program builds, but its packages, "
                   "which carry the web page, cannot be made here")
    install(CODE "message(FATAL_ERROR \"natjoin: a package carries the web page, and the page is built with emscripten (emcmake), which this machine lacks: install Debian's emscripten package (bash tests/deps.sh web) and configure again\")")
    return()
  endif()
  message(STATUS "natjoin: the web page that the package carries is built with emscripten in "
                 "${page_build} when the package is made (cpack), not with the program")
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
  # Run by the install that cpack makes, before anything is installed; its
  # own process, so that no make's job server is asked for.
  install(CODE "
    message(STATUS \"natjoin: building the web page for the package (emscripten) in ${page_build}\")
    if(NOT EXISTS \"${page_build}/CMakeCache.txt\")
      execute_process(COMMAND \"${NATJOIN_EMCMAKE}\" \"${CMAKE_COMMAND}\" -S \"${PROJECT_SOURCE_DIR}\"
                              -B \"${page_build}\" -DCMAKE_BUILD_TYPE=Release -DNATJOIN_WERROR=${NATJOIN_WERROR}
                      RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR \"natjoin: the web page's build could not be configured\")
      endif()
    endif()
    execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${page_build}\" --parallel ${jobs}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"natjoin: the web page did not build\")
    endif()")
endfunction()

# Every build that makes a package: the page comes first, and so does its
# refusal, before anything is installed.
if(WIN32 OR NOT NATJOIN_STATIC)
  natjoin_page_for_packages()
endif()

if(WIN32)
  # The version resource and the manifest, and a program without its
  # debugging sections.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/natjoin.exe.manifest.in
                 ${pakolt}/natjoin.exe.manifest @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/natjoin.rc.in ${pakolt}/natjoin.rc @ONLY)
  target_sources(natjoin PRIVATE ${pakolt}/natjoin.rc)
  target_link_options(natjoin PRIVATE $<$<NOT:$<CONFIG:Debug>>:-s>)
  find_program(NATJOIN_GROFF groff REQUIRED)
  set(texts ${pakolt}/README.txt ${pakolt}/LICENSE.txt ${pakolt}/natjoin.txt ${pakolt}/NOTICES.txt)
  add_custom_command(
    OUTPUT ${texts}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pakolt}
    COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR} -DOUT=${pakolt} -DGROFF=${NATJOIN_GROFF}
            -DMANUAL=${CMAKE_BINARY_DIR}/natjoin.1 -DVERSION=${PROJECT_VERSION}
            -P ${PROJECT_SOURCE_DIR}/packaging/windows/texts.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
            ${CMAKE_BINARY_DIR}/natjoin.1 ${PROJECT_SOURCE_DIR}/packaging/windows/texts.cmake
    COMMENT "The text files of the .zip, with CR LF line ends")
  add_custom_target(natjoin_texts ALL DEPENDS ${texts})
  install(TARGETS natjoin RUNTIME DESTINATION .)
  install(FILES ${texts} ${PROJECT_SOURCE_DIR}/examples/emp_dep.txt ${NATJOIN_PAGE} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "natjoin-${PROJECT_VERSION}-Windows-x86_64")
  include(CPack)
else()

# The manual page gzipped as Debian's policy asks: best compression, no name
# or time stamp.
find_program(NATJOIN_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${pakolt}/natjoin.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${pakolt}
  COMMAND ${NATJOIN_GZIP} -9n -c ${CMAKE_BINARY_DIR}/natjoin.1 > ${pakolt}/natjoin.1.gz
  DEPENDS ${CMAKE_BINARY_DIR}/natjoin.1
  COMMENT "The manual page, gzipped")
add_custom_target(natjoin_gzipped ALL DEPENDS ${pakolt}/natjoin.1.gz)

install(TARGETS natjoin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pakolt}/natjoin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The picture that the README shows, where its link finds it.
install(FILES doc/page.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc)
install(FILES examples/emp_dep.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
if(NATJOIN_STATIC)
  # The standalone program: its licence beside it, and the web page where its
  # page build made it (which --help then names). No package.
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${NATJOIN_PAGE} DESTINATION ${NATJOIN_OLDAL_MAPPA} OPTIONAL)
else()

# The .deb: the licence in Debian's machine-readable copyright file, and
# Debian's changelog, gzipped as the manual page is.
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${pakolt}/changelog @ONLY)
add_custom_command(
  OUTPUT ${pakolt}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${pakolt}
  COMMAND ${NATJOIN_GZIP} -9n -c ${pakolt}/changelog > ${pakolt}/changelog.Debian.gz
  DEPENDS ${pakolt}/changelog
  COMMENT "Debian's changelog, gzipped")
add_custom_target(natjoin_changelog ALL DEPENDS ${pakolt}/changelog.Debian.gz)
install(FILES packaging/debian/copyright ${pakolt}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME natjoin)
install(FILES ${NATJOIN_PAGE} DESTINATION ${NATJOIN_OLDAL_MAPPA})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX ${NATJOIN_CSOMAG_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION
    "natjoin reads several relations from one text file, computes their natural
join from left to right and shows every step: each loaded relation and every
intermediate result on the console. It then writes a copy of the input file
followed by the joined relation as one more block named result.
.
It is exact to the byte, names every refusal and every suspicious input line
on standard error, and never loses an existing output file.")
include(CPack)
endif()
endif()
