# Writes the desktop entry at install time, when the prefix is known, so that it starts the
# program installed there whether or not that folder is on the PATH.
#   NG_ENTRY_IN, NG_ENTRY_OUT: the template and the file to write; NG_BINDIR: the program's
#   folder below the prefix.
set(NG_EXEC "${CMAKE_INSTALL_PREFIX}/${NG_BINDIR}/neurogarden")
string(REPLACE "%" "%%" NG_EXEC "${NG_EXEC}")
# A path with a space or a reserved character is quoted, as the desktop entry format asks.
if(NG_EXEC MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\\\\\" NG_EXEC "${NG_EXEC}")
  string(REPLACE "\"" "\\\\\"" NG_EXEC "${NG_EXEC}")
  string(REPLACE "`" "\\\\`" NG_EXEC "${NG_EXEC}")
  string(REPLACE "$" "\\\\$" NG_EXEC "${NG_EXEC}")
  set(NG_EXEC "\"${NG_EXEC}\"")
endif()
configure_file("${NG_ENTRY_IN}" "${NG_ENTRY_OUT}" @ONLY)
