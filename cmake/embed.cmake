# Builds files into a program. Included, it defines
#   ng_embed(<target> <namespace> <file>...)
# which adds to <target> a generated source defining
#   const std::span<const host::EmbeddedFile> <namespace>::files
# (each file's name without its folder, and its bytes; host/platform/embedded_files.h).
# Run as a script (cmake -DOUT=... -DNAMESPACE=... -DFILES=a|b -P embed.cmake) it writes
# that source.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(NG_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
  function(ng_embed target namespace)
    if(NOT ARGN)
      message(FATAL_ERROR "ng_embed(${target}): no files to build in")
    endif()
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.cpp)
    string(REPLACE ";" "|" files "${ARGN}")
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DNAMESPACE=${namespace} -DFILES=${files} -P ${NG_EMBED_SCRIPT}
      DEPENDS ${ARGN} ${NG_EMBED_SCRIPT}
      COMMENT "Building into ${target}: ${ARGN}"
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endfunction()
  return()
endif()

string(REPLACE "|" ";" FILES "${FILES}")
set(arrays "")
set(entries "")
set(i 0)
foreach(file IN LISTS FILES)
  get_filename_component(name ${file} NAME)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){24})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "// ${name}\nconst char file${i}[] = {\n    ${bytes}0x00};\n")
  string(APPEND entries "    {\"${name}\", {file${i}, ${size}}},\n")
  math(EXPR i "${i} + 1")
endforeach()
file(WRITE ${OUT}.tmp
  "// Made at build time by cmake/embed.cmake; do not edit.\n"
  "#include \"host/platform/embedded_files.h\"\n\n"
  "namespace ${NAMESPACE} {\n\n"
  "extern const std::span<const host::EmbeddedFile> files;\n\n"
  "namespace {\n${arrays}\n"
  "const host::EmbeddedFile table[] = {\n${entries}};\n"
  "}  // namespace\n\n"
  "constinit const std::span<const host::EmbeddedFile> files{table};\n\n"
  "}  // namespace ${NAMESPACE}\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
