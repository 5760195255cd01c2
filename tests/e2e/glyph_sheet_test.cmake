# The README's glyph sheet shows the menu font as the build encodes it: the sheet drawn from the
# built font equals the one in docs/.
#   GLYPH_SHEET  the sheet tool
#   FONT         the built quadrake.fod
#   EXPECTED     docs/glyph_sheet.png
#   WORK_DIR     a fresh directory for the sheet drawn now

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${GLYPH_SHEET}" "${FONT}" "${WORK_DIR}/glyph_sheet.png"
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "glyph_sheet ended with status ${status}:\n${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/glyph_sheet.png" "${EXPECTED}"
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${EXPECTED} is not the sheet of the font as built; draw it again with\n"
                      "  glyph_sheet ${FONT} ${EXPECTED}")
endif()
