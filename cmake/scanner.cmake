# kivra_scanner(NAME RULE_FILE RULES_NAME [STRIP_SPEED_RULES] [BREAK_SPEED_RULE])
#
# Generates a scanner from RULE_FILE with flex and builds it as the object
# library NAME, whose rules table is named RULES_NAME. The program has one
# scanner; the tests build the same rule file again without the rules that
# only make the scan faster, and once with one of them broken on purpose,
# to show that the comparison of the two catches a wrong speed rule.
function(kivra_scanner name rule_file rules_name)
  cmake_parse_arguments(ARG "STRIP_SPEED_RULES;BREAK_SPEED_RULE" "" "" ${ARGN})
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${rule_file})
  set(rules ${source})
  if(ARG_STRIP_SPEED_RULES OR ARG_BREAK_SPEED_RULE)
    set(rules ${CMAKE_CURRENT_BINARY_DIR}/${name}.l)
    set(mode strip)
    if(ARG_BREAK_SPEED_RULE)
      set(mode break)
    endif()
    add_custom_command(OUTPUT ${rules}
      COMMAND ${CMAKE_COMMAND} -DIN=${source} -DOUT=${rules} -DMODE=${mode}
              -P ${PROJECT_SOURCE_DIR}/cmake/speed_rules.cmake
      DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/speed_rules.cmake
      COMMENT "Deriving ${name} from ${rule_file}")
  endif()
  # -Cf: full tables. -CF would be as fast, but its scanner of flex 2.6.4
  # reads past its transition table on a zero byte followed by 0xFF.
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cc
    COMMAND ${FLEX_EXECUTABLE} -Cf -P${rules_name}_yy -o ${CMAKE_CURRENT_BINARY_DIR}/${name}.cc ${rules}
    DEPENDS ${rules}
    COMMENT "Generating ${name} with flex")
  add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cc)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${name} PRIVATE KIVRA_RULES=${rules_name})
  # Generated code: our warnings are for our own sources.
  target_compile_options(${name} PRIVATE -w)
endfunction()
