# Writes OUT, a C++ file defining SYMBOL as one text holding every file of
# FILES (paths relative to ROOT, separated by "|"): for each file the byte 0x1e,
# its relative path, a line feed, then its bytes (script mode).
string(REPLACE "|" ";" files "${FILES}")
set(hex "")
foreach(f ${files})
  string(HEX "${f}" name)
  file(READ ${ROOT}/${f} body HEX)
  string(APPEND hex "1e${name}0a${body}")
endforeach()
string(LENGTH "${hex}" hexlen)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
math(EXPR len "${hexlen} / 2")
file(WRITE ${OUT} "// Generated from ${ROOT}.\n#include <cstddef>\nextern const char ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}_size;\nconst char ${SYMBOL}[] = {\n${bytes}0x00};\nconst std::size_t ${SYMBOL}_size = ${len};\n")
