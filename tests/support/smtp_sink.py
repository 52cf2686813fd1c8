#!/usr/bin/env python3
"""A local SMTP server for tests: aiosmtpd on 127.0.0.1 and a free port.

Usage: smtp_sink.py FOLDER. Prints "READY <port>" once it listens, stores each message it
accepts as FOLDER/msg<n>.eml (lines "FROM <sender>", "TO <recipient>"..., an empty line, then
the message bytes as received after the end of the transparency), and stops when its
standard input closes.
"""
import os
import socket
import sys

from aiosmtpd.controller import Controller


class Store:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        base = os.path.join(self.folder, "msg%d" % self.count)
        self.count += 1
        with open(base + ".tmp", "wb") as out:
            out.write(("FROM %s\n" % envelope.mail_from).encode())
            for recipient in envelope.rcpt_tos:
                out.write(("TO %s\n" % recipient).encode())
            out.write(b"\n")
            out.write(envelope.original_content)
        os.rename(base + ".tmp", base + ".eml")
        return "250 Message accepted for delivery"


def main():
    folder = sys.argv[1]
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    controller = Controller(Store(folder), hostname="127.0.0.1", port=port)
    controller.start()
    print("READY %d" % port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
