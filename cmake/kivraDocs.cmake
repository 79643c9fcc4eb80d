# kivra_add_docs(<target> SOURCE_DIR <dir> OUTPUT_DIR <dir> [ALL]
#                [THEME classic|modern] [TITLE <text>]
#                [COMMENTS <form>...] [WARNINGS <switch>...]
#                [WARNINGS_AS_ERRORS] [BASELINE <file>])
#
# Adds the custom target <target>, which writes the documentation pages of
# the C tree SOURCE_DIR into OUTPUT_DIR with kivra::kivra. A relative
# SOURCE_DIR is taken from the current source directory, a relative
# OUTPUT_DIR from the current binary directory. With ALL the target is part
# of the default build. THEME picks the pages' theme (kivra --theme; classic
# by default), TITLE the project's name that the modern pages show (kivra
# --title; by default the name of SOURCE_DIR).
#
# COMMENTS names the comment forms to read (--comments), WARNINGS the
# warning switches, each as it follows -W ("all", "no-return-missing").
# With WARNINGS_AS_ERRORS (-Werror) a warning fails the target, so a build
# fails on a documentation fault; BASELINE (--baseline, a relative path
# from the current source directory) names a file of the known warnings,
# which don't fail it; the target names SOURCE_DIR by its absolute path,
# and so do the warnings, so make the baseline from the target's own
# output. A failed run leaves the stamp as it was, so the next
# build runs kivra again.
#
# The pages are written again when a .h or .c file below SOURCE_DIR changes,
# or when one is added or removed: the files are found with a
# CONFIGURE_DEPENDS glob, whose list is kept in a file of the build tree so
# that a change of the list alone also counts. A stamp file in the build
# tree records the last run.

function(kivra_add_docs target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "ALL;WARNINGS_AS_ERRORS" "SOURCE_DIR;OUTPUT_DIR;THEME;TITLE;BASELINE"
                        "COMMENTS;WARNINGS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kivra_add_docs: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(keyword SOURCE_DIR OUTPUT_DIR)
    if(NOT arg_${keyword})
      message(FATAL_ERROR "kivra_add_docs: ${keyword} <dir> is required")
    endif()
  endforeach()
  if(NOT TARGET kivra::kivra)
    message(FATAL_ERROR "kivra_add_docs: no target kivra::kivra: call find_package(kivra) first")
  endif()

  cmake_path(ABSOLUTE_PATH arg_SOURCE_DIR BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
             NORMALIZE OUTPUT_VARIABLE source_dir)
  cmake_path(ABSOLUTE_PATH arg_OUTPUT_DIR BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
             NORMALIZE OUTPUT_VARIABLE output_dir)
  # Without the trailing separator that NORMALIZE keeps on a directory path:
  # kivra writes the source paths of its pages from this argument.
  string(REGEX REPLACE "(.)/$" "\\1" source_dir "${source_dir}")
  string(REGEX REPLACE "(.)/$" "\\1" output_dir "${output_dir}")
  if(NOT IS_DIRECTORY "${source_dir}")
    message(FATAL_ERROR "kivra_add_docs: SOURCE_DIR ${source_dir} is not a directory")
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${source_dir}/*.h" "${source_dir}/*.c")
  list(SORT sources)
  # Rewritten only when the list changes, so an unchanged tree leaves it
  # older than the stamp.
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}.kivra-sources")
  string(JOIN "\n" sources_text ${sources})
  set(old_text "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" old_text)
  endif()
  if(NOT EXISTS "${list_file}" OR NOT old_text STREQUAL sources_text)
    file(WRITE "${list_file}" "${sources_text}")
  endif()

  set(theme_args)
  set(byproducts "${output_dir}/kivra.htm" "${output_dir}/tags.htm")
  if(DEFINED arg_THEME)
    if(NOT arg_THEME MATCHES "^(classic|modern)$")
      message(FATAL_ERROR "kivra_add_docs: THEME ${arg_THEME}: not a theme (classic or modern)")
    endif()
    list(APPEND theme_args --theme "${arg_THEME}")
    if(arg_THEME STREQUAL "modern")
      list(APPEND byproducts "${output_dir}/_kivra/search.htm" "${output_dir}/_kivra/az.htm")
    endif()
  endif()
  if(DEFINED arg_TITLE)
    list(APPEND theme_args --title "${arg_TITLE}")
  endif()
  set(options)
  set(option_depends)
  if(arg_COMMENTS)
    string(JOIN "," forms ${arg_COMMENTS})
    list(APPEND options "--comments=${forms}")
  endif()
  foreach(switch IN LISTS arg_WARNINGS)
    list(APPEND options "-W${switch}")
  endforeach()
  if(arg_WARNINGS_AS_ERRORS)
    list(APPEND options -Werror)
  endif()
  if(arg_BASELINE)
    cmake_path(ABSOLUTE_PATH arg_BASELINE BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
               NORMALIZE OUTPUT_VARIABLE baseline)
    if(NOT EXISTS "${baseline}")
      message(FATAL_ERROR "kivra_add_docs: BASELINE ${baseline} does not exist")
    endif()
    list(APPEND options "--baseline=${baseline}")
    list(APPEND option_depends "${baseline}")
  endif()

  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.kivra-stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    BYPRODUCTS ${byproducts}
    COMMAND kivra::kivra -q ${theme_args} ${options} -o "${output_dir}" "${source_dir}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${sources} "${list_file}" ${option_depends} kivra::kivra
    COMMENT "kivra: writing the pages of ${source_dir} into ${output_dir}"
    VERBATIM)
  set(all)
  if(arg_ALL)
    set(all ALL)
  endif()
  add_custom_target(${target} ${all} DEPENDS "${stamp}")
endfunction()
