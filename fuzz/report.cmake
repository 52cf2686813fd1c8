# Parsers of the report tool.
tovi_add_fuzzer(NAME fuzz_ams_archive
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report/AmsArchiveFuzz.cpp
    LIBS report)
tovi_add_fuzzer(NAME fuzz_base64_decode
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report/Base64Fuzz.cpp
    LIBS report)
tovi_add_fuzzer(NAME fuzz_mail_parse
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report/MailParseFuzz.cpp
    LIBS report)
tovi_add_fuzzer(NAME fuzz_smtp_reply
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report/SmtpReplyFuzz.cpp
    LIBS report)
tovi_add_fuzzer(NAME fuzz_mail_probes
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/report/MailProbesFuzz.cpp
    LIBS report)
