# The report tool: a 1 MB report mailed to a local sink server, against the same bytes
# through a plain socket.
tovi_add_bench(NAME report_mail_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report/MailBench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/report/SinkServer.cpp
    LIBS report)
