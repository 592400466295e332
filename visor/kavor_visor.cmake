# kavor-visor (included from visor/CMakeLists.txt when KAVOR_VISOR_UI is on).
# `kavor_visor_ui` holds the diagrams, the window and the PDF report; the program adds
# main. The window and rendering tests are Qt Test programs on the offscreen platform;
# the console modes are checked by a script with pdfinfo, pdftotext and python3.
find_package(Qt6 REQUIRED COMPONENTS Widgets Charts Svg Test)

# The deck's drawing as a picture (PNG, a painter), for the window, the PDF report and
# kavor-revisar --dibujo.
add_library(kavor_tablero_qt STATIC imagen_tablero.cpp tablero_carpeta.cpp archivo_salida.cpp)
target_link_libraries(kavor_tablero_qt PUBLIC kavor_tablero Qt6::Svg Qt6::Gui)
# kavor-revisar --dibujo writes PNG too where the build has Qt.
target_link_libraries(kavor-revisar PRIVATE kavor_tablero_qt)
target_compile_definitions(kavor-revisar PRIVATE KAVOR_REVISAR_PNG)
if(KAVOR_TESTS)
  add_executable(kavor_tablero_qt_tests imagen_tablero_test.cpp)
  target_link_libraries(kavor_tablero_qt_tests PRIVATE kavor_tablero_qt GTest::gtest GTest::gtest_main)
  target_compile_definitions(kavor_tablero_qt_tests PRIVATE KAVOR_REVISAR_PATH="$<TARGET_FILE:kavor-revisar>")
  add_dependencies(kavor_tablero_qt_tests kavor-revisar)
  gtest_discover_tests(kavor_tablero_qt_tests DISCOVERY_MODE PRE_TEST)
endif()

add_library(kavor_visor_ui STATIC
  calculo_propio.cpp
  convenciones.cpp
  diagramas.cpp
  informe_pdf.cpp
  linea_comandos.cpp
  maquetador.cpp
  ventana.cpp
  # Qt's own texts in Spanish, the same installer as the sequencer's programs.
  ${CMAKE_SOURCE_DIR}/sequencer/sweep/traduccion_qt.cpp)
set_target_properties(kavor_visor_ui PROPERTIES AUTOMOC ON)
# The engine is found as the sequencer finds it (sorvane_core, Qt Core only).
target_link_libraries(kavor_visor_ui PUBLIC kavor_modelo kavor_graficos kavor_tablero_qt sorvane_core Qt6::Widgets)

add_executable(kavor-visor visor_main.cpp)
target_link_libraries(kavor-visor PRIVATE kavor_visor_ui)

add_executable(kavor-visor-captura captura_main.cpp)
target_link_libraries(kavor-visor-captura PRIVATE kavor_visor_ui)

# The Qt Test programs over the bundled examples, which they run with kavor2 first.
foreach(prueba diagramas_test ventana_test)
  add_executable(${prueba} ${prueba}.cpp)
  set_target_properties(${prueba} PROPERTIES AUTOMOC ON)
  target_link_libraries(${prueba} PRIVATE kavor_visor_ui Qt6::Test)
  target_compile_definitions(${prueba} PRIVATE KAVOR2_PATH="$<TARGET_FILE:kavor2>")
  add_dependencies(${prueba} kavor2)
  add_test(NAME visor.${prueba} COMMAND ${prueba})
  set_tests_properties(visor.${prueba} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/configuracion-${prueba}"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endforeach()

find_package(Python3 COMPONENTS Interpreter)
find_program(KAVOR_PDFINFO pdfinfo)
if(Python3_Interpreter_FOUND AND KAVOR_PDFINFO AND KAVOR_PDFTOTEXT)
  add_test(NAME visor.consola COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/consola_test.py
    $<TARGET_FILE:kavor-visor> $<TARGET_FILE:kavor2> ${CMAKE_SOURCE_DIR}/examples)
endif()

# What the console programs write: outputs that are inputs refused, links replaced and
# not followed, failed writes reported and leaving nothing behind (real processes).
if(Python3_Interpreter_FOUND)
  add_test(NAME visor.salidas COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/salidas_test.py
    $<TARGET_FILE:kavor-visor> $<TARGET_FILE:kavor-resumen> $<TARGET_FILE:kavor2> ${CMAKE_SOURCE_DIR}/examples)
endif()
