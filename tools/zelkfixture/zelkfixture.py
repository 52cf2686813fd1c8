#!/usr/bin/python3
"""Writes files for the report tool's tests and end-to-end run: report texts (".conf"),
".ams" archives (sound and damaged ones) and resource files that carry a version record.

AMS format (little-endian): header of 22 bytes -- "AMS\\0", WORD version (100), DWORD header
size (22), DWORD directory offset, DWORD file length, DWORD CRC-32 of every byte after the
header; entry records -- DWORD record length (whole record), WORD name length n, n UTF-16
characters, the data; the directory -- WORD group count, per group WORD item count and per
item WORD identifier, WORD type (11 = file entry), DWORD record offset.
The CRC is this tool's own: polynomial 0x04C11DB7, most significant bit first, register
starting at 0, no final inversion.

Commands:
  zelkfixture.py fixtures DIR           the test set (see FIXTURES below)
  zelkfixture.py report --output FILE   a sample report as a collection writes it
  zelkfixture.py ams --output FILE --entry ID=PATH [--name ID=NAME] ...
"""

import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))
import respack  # noqa: E402  (the resource-file writer of the layer's format)

POLYNOMIAL = 0x04C11DB7
FILE_ENTRY = 11
REPORT_ENTRY = 300


def crc32(data, register=0):
    """MSB-first CRC-32 without reflection or final inversion, bit by bit."""
    for byte in data:
        register ^= byte << 24
        for _ in range(8):
            if register & 0x80000000:
                register = ((register << 1) ^ POLYNOMIAL) & 0xFFFFFFFF
            else:
                register = (register << 1) & 0xFFFFFFFF
    return register


def entry_record(name, data, record_length=None):
    units = name.encode("utf-16-le")
    length = 6 + len(units) + len(data) if record_length is None else record_length
    return struct.pack("<IH", length, len(units) // 2) + units + data


def ams_image(groups, version=100, tamper=None):
    """groups: a list of groups, each a list of (id, type, name, data[, record_length]).
    Returns the archive's bytes; 'tamper' changes them after the CRC was computed."""
    body = bytearray()
    directory_items = []
    for group in groups:
        items = []
        for entry in group:
            eid, etype, name, data = entry[:4]
            record_length = entry[4] if len(entry) > 4 else None
            offset = 22 + len(body)
            body += entry_record(name, data, record_length)
            items.append((eid, etype, offset))
        directory_items.append(items)
    directory_offset = 22 + len(body)
    body += struct.pack("<H", len(directory_items))
    for items in directory_items:
        body += struct.pack("<H", len(items))
        for eid, etype, offset in items:
            body += struct.pack("<HHI", eid, etype, offset)
    total = 22 + len(body)
    header = b"AMS\0" + struct.pack("<HIIII", version, 22, directory_offset, total, crc32(body))
    image = bytearray(header + body)
    if tamper:
        tamper(image)
    return bytes(image)


def write(path, data):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


# A report as the collector writes it: CR LF, an empty line before every header.
SAMPLE_SECTIONS = [
    ("GENERAL", [("L1", "Configuration got on Tuesday, June 06, 2000 (14:05:09)"),
                 ("L2", "Configuration got from C:\\Zelk\\Zelk.exe")]),
    ("SYSTEM", [("L1", "Windows NT (6.0)  Build Number : 0 Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64."),
                ("L2", "Internet Explorer not present")]),
    ("USERID", [("L1", "User name : ann"), ("L2", "Computer name : schoolpc"),
                ("L3", "Windows Directory : Z:\\home\\ann\\.config\\tovi\\windows")]),
    ("USERNT", [("L1", "User")]),
    ("TIMES", [("L1", "Local Time = Tuesday, June 06, 2000 (14:05:09)"),
               ("L2", "GMT Time = Tuesday, June 06, 2000 (12:05:09)")]),
    ("CPU", [("L1", "Vendor Name = GenuineIntel"), ("L2", "Class = Family 6 - Model 5 - Stepping 2"),
             ("L3", "Clockrate = 400 MHz")]),
    ("MEMORY", [("L1", "Memory in use : 42%"), ("L2", "Total Physical Memory : 128 Mo")]),
    ("DRIVES", [("L1", "C:\\ Hard Disk - / (ext4) - 1 234 567 ko,   5 000 ko Free.")]),
    ("VIDEO", [("L1", "Driver :"), ("L2", "Resolution : 1024 x 768"), ("L3", "16777216 colors (32 bits)")]),
    ("RESOLUTIONS", [("L1", "1024x768 32bpp, 60Hz, can be set on the fly.")]),
    ("SOUNDIN", [("L1", "1 Channel(s) IN"), ("S1", "ChannelIN 1")]),
    ("ChannelIN 1", [("L1", "Default capture v1.0   (16 bits - 44.1 kHz)"),
                     ("L2", "8000 Hz 8 bits Mono -> OK (1)")]),
    ("SOUNDOUT", [("L1", "1 Channel(s) OUT"), ("S1", "ChannelOUT 1")]),
    ("ChannelOUT 1", [("L1", "Default output v1.0   (16 bits - 44.1 kHz)"),
                      ("L2", "8000 Hz 8 bits Mono -> OK (1)")]),
    ("MODEMS", [("L1", "No Modem.")]),
    ("SOUNDMAPPER", []),
    ("LH", [("S1", "LH\\Speech"), ("L1", "= kit")]),
    ("LH\\Speech", [("L1", "Version = 2")]),
    ("MCI", []),
    ("PROCESSES", [("L1", "Idle"), ("L2", "zelk"), ("L3", "_Total")]),
    ("VERSIONS", []),
    ("WININI", [("L1", "load ="), ("L2", "run =")]),
    ("STARTUP", [("L1", "* Can't access Registry *")]),
    ("AUTOEXEC", [("L1", "Can't find Autoexec.bat")]),
    ("CONFIGSYS", [("L1", "Can't find Config.sys")]),
    ("MISC", [("L1", "DCOM version is not significant under Windows NT."),
              ("L2", "Common controls version = Not Found.")]),
    ("MAIL", [("L1", "Default Mail Client Detected :"), ("L2", "No parameters detected for Outlook Express")]),
    ("FONT", [("S1", "Nls"), ("S2", "FontAssoc"), ("S3", "Fonts")]),
    ("REGSARTUP", []),
    ("MORVANE_HKCU", [("S1", "MORVANE_HKCU\\Tovi"), ("L1", "Level = 2")]),
    ("MORVANE_HKCU\\Tovi", [("L1", "Child = Ann")]),
]


def report_text(sections=SAMPLE_SECTIONS):
    out = []
    for name, keys in sections:
        out.append("")
        out.append("[%s]" % name)
        out.extend("%s=%s" % (k, v) for k, v in keys)
    return ("\r\n".join(out) + "\r\n").encode("cp1252")


def version_record(strings, translation=(0x0409, 0x04B0), with_translation=True):
    """A VS_VERSIONINFO tree: nodes of WORD length, WORD value length, WORD type, UTF-16
    key, value and children, each on a 32-bit boundary."""
    def pad(data):
        return data + b"\0" * (-len(data) % 4)

    def node(key, value=b"", text=False, children=b"", value_length=None):
        key_bytes = (key + "\0").encode("utf-16-le")
        head_length = 6 + len(key_bytes)
        data = bytearray(struct.pack("<HHH", 0, 0, 1 if text else 0) + key_bytes)
        data = bytearray(pad(bytes(data)))
        data += value
        data = bytearray(pad(bytes(data)))
        data += children
        if value_length is None:
            value_length = len(value) // 2 if text else len(value)
        struct.pack_into("<HH", data, 0, len(data), value_length)
        del head_length
        return bytes(data)

    def string(key, text):
        return pad(node(key, (text + "\0").encode("utf-16-le"), text=True))

    fixed = struct.pack("<13I", 0xFEEF04BD, 0x10000, 0x10002, 0x30004, 0x10002, 0x30004, 0x3F, 0, 0x40004, 1, 0, 0, 0)
    table_name = "%04X%04X" % translation
    table = node(table_name, text=True, children=b"".join(string(k, v) for k, v in strings))
    string_info = node("StringFileInfo", text=True, children=pad(table))
    children = pad(string_info)
    if with_translation:
        var = node("Translation", struct.pack("<HH", *translation))
        children += pad(node("VarFileInfo", text=True, children=pad(var)))
    return node("VS_VERSION_INFO", fixed, children=children)


def resource_file(record=None, strings=None):
    res = respack.ResourceFile()
    if record is not None:
        res.add(respack.RT_VERSION, 1, record)
    if strings:
        res.add_strings(strings)
    return res.image()


def fixtures(folder):
    report = report_text()
    name = "report.conf"
    entries = [(REPORT_ENTRY, FILE_ENTRY, name, report), (301, 12, "note", b"not a file entry")]
    second = [(302, FILE_ENTRY, "other", b"second group")]
    write(os.path.join(folder, "report.conf"), report)
    write(os.path.join(folder, "good.ams"), ams_image([entries, second]))
    write(os.path.join(folder, "unnamed.ams"), ams_image([[(REPORT_ENTRY, FILE_ENTRY, "", b"x" * 45000)]]))

    def flip_last(image):
        image[-1] ^= 0x01
    write(os.path.join(folder, "tampered.ams"), ams_image([entries], tamper=flip_last))
    write(os.path.join(folder, "nogroups.ams"), ams_image([]))
    # Record length below its own header and name: the data size would wrap.
    write(os.path.join(folder, "short-record.ams"),
          ams_image([[(REPORT_ENTRY, FILE_ENTRY, "abc", b"data", 9)]]))
    # A record that claims more data than the file holds.
    write(os.path.join(folder, "long-record.ams"),
          ams_image([[(REPORT_ENTRY, FILE_ENTRY, "abc", b"partial data", 100000)]]))
    # Three characters of name and a record of 1000 bytes: 988 bytes of data.
    write(os.path.join(folder, "name3.ams"),
          ams_image([[(REPORT_ENTRY, FILE_ENTRY, "abc", bytes(range(256)) * 3 + bytes(220))]]))
    with open(os.path.join(folder, "bad-magic.ams"), "wb") as out:
        out.write(b"AMT\0" + ams_image([entries])[4:])

    version = version_record([("FileVersion", "1, 0, 3, 4"), ("ProductVersion", "1.0 beta"),
                              ("CompanyName", "Morvane")])
    write(os.path.join(folder, "versions", "FRA.lan"), resource_file(version, {100: "Bonjour"}))
    french = version_record([("FileVersion", "2.5"), ("ProductVersion", "2.5 \u00e9t\u00e9")],
                            translation=(0x040C, 0x04E4))
    write(os.path.join(folder, "versions", "Tools.dll"), resource_file(french))
    write(os.path.join(folder, "versions", "NoRecord.exe"), resource_file(None, {1: "x"}))
    write(os.path.join(folder, "versions", "Plain.ocx"), b"MZ not a resource file")
    untranslated = version_record([("FileVersion", "3.0")], translation=(0x0409, 0x04B0), with_translation=False)
    write(os.path.join(folder, "versions", "NoTranslation.lan"), resource_file(untranslated))
    with open(os.path.join(folder, "crc-abc.txt"), "w") as out:
        out.write("%08X\n" % crc32(b"abc"))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    f = commands.add_parser("fixtures")
    f.add_argument("folder")
    r = commands.add_parser("report")
    r.add_argument("--output", required=True)
    a = commands.add_parser("ams")
    a.add_argument("--output", required=True)
    a.add_argument("--entry", action="append", default=[], help="ID=PATH")
    a.add_argument("--name", action="append", default=[], help="ID=NAME")
    args = parser.parse_args(argv)
    if args.command == "fixtures":
        fixtures(args.folder)
    elif args.command == "report":
        write(args.output, report_text())
    else:
        names = dict((int(k), v) for k, _, v in (n.partition("=") for n in args.name))
        entries = []
        for spec in args.entry:
            eid, _, path = spec.partition("=")
            with open(path, "rb") as source:
                entries.append((int(eid), FILE_ENTRY, names.get(int(eid), os.path.basename(path)), source.read()))
        write(args.output, ams_image([entries]))


if __name__ == "__main__":
    main(sys.argv[1:])
