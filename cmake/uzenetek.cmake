# Writes uzenetek.h, the core's face of src/uzenetek.json: the kinds of
# natjoin's messages as an enum, each kind's name (which the web page reads
# them by), and its texts in Hungarian and English, in the file's order,
# then the catalogues' words (natjoin_katalogus).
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
  # The catalogues' words (natjoin_katalogus), after the file's own.
  foreach(resz fajtak nevek sablonok)
    get_property(katalogusok GLOBAL PROPERTY NATJOIN_KATALOGUS_${resz})
    string(APPEND ${resz} "${katalogusok}")
  endforeach()
  file(WRITE "${out}.uj"
       "// Generated from src/uzenetek.json and the catalogues of facts by cmake/uzenetek.cmake: change those files, not this one.\n"
       "#pragma once\n\n#include <array>\n#include <string_view>\n\n"
       "enum class uzenet_fajta : int {\n${fajtak}};\n\n"
       "inline constexpr std::string_view kUzenetNevek[] = {\n${nevek}};\n\n"
       "// Per kind, its text in Hungarian, then in English.\n"
       "inline constexpr std::array<std::string_view, 2> kUzenetSablonok[] = {\n${sablonok}};\n")
  configure_file("${out}.uj" "${out}" COPYONLY)
endfunction()

# Writes the core's face of a catalogue of one kind of fact (the findings of
# a check, the misconceptions, where NATURAL JOIN parts): the kinds as enum
# `tipus`, each kind's name on the page (its "wire", else its key) as
# k${nev}Nevek, and its console words as forms of natjoin's messages
# (k${nev}Formak, where each kind's start in k${nev}Formai), a form's cases as
# bits of ${tipus}_eset. The forms' texts join uzenetek.h as the message kinds
# ${elotag}_KEY_N, so natjoin_uzenetek comes after every catalogue.
function(natjoin_katalogus json out tipus nev elotag)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${json}")
  file(RELATIVE_PATH forras "${PROJECT_SOURCE_DIR}" "${json}")
  file(READ "${json}" szoveg)
  # The cases, a bit each in the list's order.
  set(esetek "")
  set(esetek_enum "")
  string(JSON edb ERROR_VARIABLE nincs LENGTH "${szoveg}" cases)
  if(NOT nincs AND edb GREATER 0)
    math(EXPR eutolso "${edb} - 1")
    foreach(i RANGE ${eutolso})
      string(JSON e GET "${szoveg}" cases ${i} key)
      string(JSON mit GET "${szoveg}" cases ${i} about)
      list(APPEND esetek ${e})
      string(APPEND esetek_enum "  ${tipus}_${e} = 1u << ${i},  // ${mit}\n")
    endforeach()
  endif()
  string(JSON db LENGTH "${szoveg}" kinds)
  math(EXPR utolso "${db} - 1")
  set(fajtak "")
  set(nevek "")
  set(formak "")
  set(formai "")
  set(alakok "")
  set(van_alak FALSE)
  set(sorszam 0)
  foreach(i RANGE ${utolso})
    string(JSON kulcs GET "${szoveg}" kinds ${i} key)
    string(JSON mit GET "${szoveg}" kinds ${i} about)
    string(APPEND fajtak "  ${kulcs},  // ${mit}\n")
    string(JSON drot ERROR_VARIABLE nincs GET "${szoveg}" kinds ${i} wire)
    if(nincs)
      set(drot ${kulcs})
    endif()
    string(APPEND nevek "    \"${drot}\",\n")
    string(JSON alak ERROR_VARIABLE nincs GET "${szoveg}" kinds ${i} shape)
    if(nincs)
      set(alak "")
    else()
      set(van_alak TRUE)
    endif()
    string(APPEND alakok "    \"${alak}\",\n")
    string(APPEND formai " ${sorszam},")
    string(JSON fdb LENGTH "${szoveg}" kinds ${i} console)
    math(EXPR futolso "${fdb} - 1")
    foreach(f RANGE ${futolso})
      set(maszk "0u")
      string(JSON hdb ERROR_VARIABLE nincs LENGTH "${szoveg}" kinds ${i} console ${f} if)
      if(NOT nincs AND hdb GREATER 0)
        math(EXPR hutolso "${hdb} - 1")
        foreach(h RANGE ${hutolso})
          string(JSON e GET "${szoveg}" kinds ${i} console ${f} if ${h})
          if(NOT e IN_LIST esetek)
            message(FATAL_ERROR "${json}: ${kulcs}: the case ${e} is not among its cases")
          endif()
          string(APPEND maszk " | ${tipus}_${e}")
        endforeach()
      endif()
      string(JSON hu GET "${szoveg}" kinds ${i} console ${f} hu)
      string(JSON en GET "${szoveg}" kinds ${i} console ${f} en)
      set_property(GLOBAL APPEND_STRING PROPERTY NATJOIN_KATALOGUS_fajtak "  ${elotag}_${kulcs}_${f},\n")
      set_property(GLOBAL APPEND_STRING PROPERTY NATJOIN_KATALOGUS_nevek "    \"${elotag}_${kulcs}_${f}\",\n")
      set_property(GLOBAL APPEND_STRING PROPERTY NATJOIN_KATALOGUS_sablonok
                   "    {R\"natjoin(${hu})natjoin\", R\"natjoin(${en})natjoin\"},\n")
      string(APPEND formak "    {${maszk}, uzenet_fajta::${elotag}_${kulcs}_${f}},\n")
      math(EXPR sorszam "${sorszam} + 1")
    endforeach()
  endforeach()
  string(APPEND formai " ${sorszam}")
  # Each kind's shape, where the catalogue gives its kinds shapes.
  if(van_alak)
    set(alakok "// Each kind's shape (its \"shape\"; empty for none).\ninline constexpr std::string_view k${nev}Alakjai[] = {\n${alakok}};\n\n")
  else()
    set(alakok "")
  endif()
  # The cases that a form may ask for, a bit each (none for a catalogue
  # whose kinds have one form each).
  if(NOT esetek_enum STREQUAL "")
    set(esetek_enum "// The cases that a form may ask for, a bit each.\nenum ${tipus}_eset : unsigned {\n${esetek_enum}};\n\n")
  endif()
  file(WRITE "${out}.uj"
       "// Generated from ${forras} by cmake/uzenetek.cmake: change that file, not this one.\n"
       "#pragma once\n\n#include <string_view>\n\n#include \"katalogus.h\"\n#include \"uzenetek.h\"\n\n"
       "enum class ${tipus} : int {\n${fajtak}};\n\n"
       "// Each kind's name on the page.\n"
       "inline constexpr std::string_view k${nev}Nevek[] = {\n${nevek}};\n\n"
       "${alakok}"
       "${esetek_enum}"
       "// Each kind's forms in the console's words, from k${nev}Formai[kind] to\n"
       "// k${nev}Formai[kind + 1].\n"
       "inline constexpr katalogus_forma k${nev}Formak[] = {\n${formak}};\n"
       "inline constexpr int k${nev}Formai[] = {${formai}};\n\n"
       "// The words of kind `f` where `esetek` hold.\n"
       "constexpr uzenet_fajta szavai(${tipus} f, unsigned esetek = 0) {\n"
       "  return formaja(k${nev}Formak, k${nev}Formai, static_cast<int>(f), esetek);\n}\n")
  configure_file("${out}.uj" "${out}" COPYONLY)
endfunction()
