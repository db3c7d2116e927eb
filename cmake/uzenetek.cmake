# Writes uzenetek.h, the core's face of src/uzenetek.json: the kinds of
# natjoin's messages as an enum, each kind's name (which the web page reads
# them by), and its texts in Hungarian and English, in the file's order.
# The header is written anew only when it changes.
function(natjoin_uzenetek json out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${json}")
  file(READ "${json}" szoveg)
  string(JSON db LENGTH "${szoveg}")
  math(EXPR utolso "${db} - 1")
  set(fajtak "")
  set(nevek "")
  set(sablonok "")
  foreach(i RANGE ${utolso})
    string(JSON kulcs MEMBER "${szoveg}" ${i})
    if(kulcs STREQUAL "about")
      continue()
    endif()
    string(JSON hu GET "${szoveg}" "${kulcs}" hu)
    string(JSON en GET "${szoveg}" "${kulcs}" en)
    foreach(nyelv hu en)
      if("${${nyelv}}" MATCHES "\\)natjoin\"")
        message(FATAL_ERROR "${json}: ${kulcs}.${nyelv} may not hold )natjoin\"")
      endif()
    endforeach()
    string(APPEND fajtak "  ${kulcs},\n")
    string(APPEND nevek "    \"${kulcs}\",\n")
    string(APPEND sablonok "    {R\"natjoin(${hu})natjoin\", R\"natjoin(${en})natjoin\"},\n")
  endforeach()
  file(WRITE "${out}.uj"
       "// Generated from src/uzenetek.json by cmake/uzenetek.cmake: change that file, not this one.\n"
       "#pragma once\n\n#include <array>\n#include <string_view>\n\n"
       "enum class uzenet_fajta : int {\n${fajtak}};\n\n"
       "inline constexpr std::string_view kUzenetNevek[] = {\n${nevek}};\n\n"
       "// Per kind, its text in Hungarian, then in English.\n"
       "inline constexpr std::array<std::string_view, 2> kUzenetSablonok[] = {\n${sablonok}};\n")
  configure_file("${out}.uj" "${out}" COPYONLY)
endfunction()
