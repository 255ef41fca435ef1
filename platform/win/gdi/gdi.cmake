# GDI over QPainter: device contexts, objects, the pixel rules, text, bitmaps, regions,
# and the printers.
target_sources(zv_win PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/objects.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/raster.cpp
    ${CMAKE_CURRENT_LIST_DIR}/draw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bitmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/region.cpp
    ${CMAKE_CURRENT_LIST_DIR}/metafile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/metafile_record.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unpadded_dib.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printer_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printer_output.cpp
    ${CMAKE_CURRENT_LIST_DIR}/print_page.cpp)
list(APPEND ZV_WIN_TEST_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../tests/gdi_draw_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/gdi_bitmap_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/gdi_dc_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/gdi_text_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/gdi_metafile_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/gdi_unpadded_dib_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/gdi_printer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/gdi_printers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/gdi_cups_printers_test.cpp)
list(APPEND ZV_WIN_TEST_LIBS Qt6::Gui)
