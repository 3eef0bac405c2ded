# cmake -DINPUT=file -DOUTPUT=source.cpp -P EmbedBytes.cmake: the file's bytes as the array
# behind content::IntroPackage::bytes().
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR count "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," array "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n    " array "${array}")
file(WRITE ${OUTPUT}
  "// Generated from ${INPUT} by content/EmbedBytes.cmake.\n"
  "#include \"content/IntroPackage.h\"\n\n"
  "namespace content {\n\n"
  "namespace {\n\n"
  "const std::uint8_t BYTES[] = {\n    ${array}};\n\n"
  "}  // namespace\n\n"
  "std::span<const std::uint8_t> IntroPackage::bytes() { return {BYTES, ${count}}; }\n\n"
  "}  // namespace content\n")
