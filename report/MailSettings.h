// Outgoing-mail settings read from the user's mail program, so that a report can be mailed
// without asking anything: SMTP server, the user's address and display name. Seven mail
// programs are known, each with its own registry keys (current user) or settings file.
// Every probe reads the registry and files afresh and reports nothing: a missing key, value
// or file simply makes it false.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

struct MailSettings {
    MailSettings() : port(25) {}

    CString server;   // SMTP server host name
    CString address;  // the user's address (the reply-to address when there is one)
    CString name;     // the user's display name
    WORD port;        // never changed by the probes
    CString client;   // keyword of the program whose probe succeeded (DetectMailSettings)
};

// The default mail program's probe first, then the others in table order; true at the first
// success, with client set to its keyword.
bool DetectMailSettings(MailSettings& settings);
// The name of the default mail program's key under "Software\Clients\Mail\", or empty.
CString GetDefaultMailClient();

// Each writes server, address and name (and may leave values of a failed attempt in them);
// none touches port or client.
bool ProbeOutlookExpress(MailSettings& settings);
bool ProbeOutlook(MailSettings& settings);
bool ProbeOutlookAccounts(MailSettings& settings, LPCSTR accountManagerPath);
bool ProbeNetscape4(MailSettings& settings);
bool ProbeNetscape23(MailSettings& settings);
bool ProbePegasus(MailSettings& settings);
bool ProbeEudora(MailSettings& settings);
bool ProbeExchange(MailSettings& settings);

// The name when there is one; otherwise the address when it has no at sign; otherwise the
// part before the at sign with every period turned into a space.
CString MakeDisplayName(const CString& name, const CString& address);
// The name for the "From" line: the record's name, or its part before an at sign with
// periods turned into spaces.
CString GetSenderName(const MailSettings& settings);

// Cuts the leading token (up to the first separator) off the line, with the separator, and
// returns it without leading and trailing trim characters.
CString NextToken(CString& line, LPCSTR separators, LPCSTR trimCharacters);
// Every non-overlapping occurrence, left to right.
void ReplaceAll(CString& text, LPCSTR find, LPCSTR replacement);
