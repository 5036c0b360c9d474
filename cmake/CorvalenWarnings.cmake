# Shared warnings and Qt defines for every target of the project.
add_library(corvalen_warnings INTERFACE)
target_compile_options(corvalen_warnings INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(corvalen_warnings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER)
