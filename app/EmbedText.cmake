# Writes a C++ source that returns the text of INPUT (a level file) from the functions declared
# in EmbeddedLevel.h. Run as: cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DNAME=<name> -P EmbedText.cmake
file(READ "${INPUT}" content)
string(FIND "${content}" ")magicshop_level\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the raw-string delimiter of the embedded level")
endif()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${NAME} by app/EmbedText.cmake; do not edit.\n"
  "#include \"app/EmbeddedLevel.h\"\n\n"
  "namespace magicshop::app {\n\n"
  "std::string_view EmbeddedLevelText() {\n"
  "    static constexpr char kText[] = R\"magicshop_level(${content})magicshop_level\";\n"
  "    return {kText, sizeof(kText) - 1};\n"
  "}\n\n"
  "std::string_view EmbeddedLevelName() { return \"${NAME} (built in)\"; }\n\n"
  "}  // namespace magicshop::app\n")
# Only a changed text touches the source, so an unchanged level does not rebuild the app.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUTPUT}.tmp" "${OUTPUT}")
file(REMOVE "${OUTPUT}.tmp")
