# The text files of the Windows .zip, with CR LF line ends as Windows users
# read them: README.txt, LICENSE.txt, natjoin.txt (the manual page as plain
# text) and NOTICES.txt (the licences of the runtime libraries linked into
# natjoin.exe).
#   cmake -DSRC=<source folder> -DOUT=<folder> -DGROFF=<groff> -DMANUAL=<natjoin.1> -DVERSION=<version>
#         -P texts.cmake
cmake_minimum_required(VERSION 3.25)

function(crlf text out)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${out}" "${text}")
endfunction()

# README.txt is a Windows user's, in Hungarian and English: the page first,
# then the console program, the example, the manual and the licence; nothing
# of building natjoin, which the .zip's user does not do.
file(READ "${SRC}/packaging/windows/README.txt" readme)
string(REPLACE "@VERSION@" "${VERSION}" readme "${readme}")
crlf("${readme}" "${OUT}/README.txt")
file(READ "${SRC}/LICENSE" license)
crlf("${license}" "${OUT}/LICENSE.txt")

execute_process(COMMAND "${GROFF}" -t -man -Tascii -P-cbou "${MANUAL}"
                OUTPUT_VARIABLE manual RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff could not render ${MANUAL}")
endif()
crlf("${manual}" "${OUT}/natjoin.txt")

set(notices "natjoin.exe is linked statically with these runtime libraries of the
mingw-w64 toolchain: the mingw-w64 C runtime and its winpthreads library, and
GCC's libgcc and libstdc++ (under the GCC Runtime Library Exception). Their
copyright notices and licences follow, as Debian ships them.
")
foreach(doc /usr/share/doc/mingw-w64-common/copyright /usr/share/doc/gcc-mingw-w64-base/copyright)
  if(NOT EXISTS "${doc}")
    message(FATAL_ERROR "${doc} is missing: the notices of the runtime libraries")
  endif()
  file(READ "${doc}" text)
  string(APPEND notices "\n==============================================================================\n${doc}\n==============================================================================\n\n${text}")
endforeach()
crlf("${notices}" "${OUT}/NOTICES.txt")
