# Stands in for the chart test in a build without Qt Charts: skipped on a desk, failed under CI.
if(DEFINED ENV{CI})
    message(FATAL_ERROR "Qt Charts (qt6-charts-dev) is missing, so the odds chart cannot be tested")
endif()
message("odds chart skipped: Qt Charts (qt6-charts-dev) is not installed")
