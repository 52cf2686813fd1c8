#include "report/MailSettings.h"

#include <cstring>
#include <functional>

#include "Communs/Classes/Registry.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/StdioFile.h"
#include "platform/sys/Nls.h"

namespace {

const char kNoPath[] = "*** MORVANE - No Path ***";
const char kAccountManager[] = "Software\\Microsoft\\Internet Account Manager\\";

struct MailProgram {
    const char* keyword;
    bool (*probe)(MailSettings&);
};

const MailProgram kPrograms[] = {
    {"outlook", ProbeOutlookExpress},      {"microsoft outlook", ProbeOutlook},
    {"netscape", ProbeNetscape4},          {"netscape2", ProbeNetscape23},
    {"pegasus", ProbePegasus},             {"eudora", ProbeEudora},
    {"exchange", ProbeExchange},
};
const int kProgramCount = int(sizeof kPrograms / sizeof kPrograms[0]);

// Reading a value into a field: the field changes only when the value is there.
bool ReadInto(CRegistry& key, LPCSTR valueName, CString& field)
{
    CString value;
    if (!key.QueryString(valueName, value))
        return false;
    field = value;
    return true;
}

// Reads a settings file in pieces of at most 1023 characters, as lines, without their line
// ends. False when the file cannot be opened or a read fails.
bool ForEachLine(const CString& path, const std::function<bool(CString&)>& line)
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return false;
    try {
        char buffer[1024];
        while (file.ReadString(buffer, sizeof buffer)) {
            size_t n = std::strlen(buffer);
            while (n > 0 && (buffer[n - 1] == '\n' || buffer[n - 1] == '\r'))
                buffer[--n] = '\0';
            CString text(buffer);
            if (!line(text))
                break;
        }
        file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// The value of a settings line: after its first "=", white space gone at both ends (the
// whole line when it has no "=").
CString SettingValue(const CString& line)
{
    int equals = line.Find('=');
    CString value = equals < 0 ? line : line.Mid(equals + 1);
    value.Trim();
    return value;
}

// The first key of the list that the line contains decides which field the line sets.
void ReadKeyedLine(const CString& line, const char* const* keys, CString* const* fields, int count)
{
    for (int i = 0; i < count; ++i) {
        if (line.Find(keys[i]) >= 0) {
            *fields[i] = SettingValue(line);
            return;
        }
    }
}

// The settings a program's file gave: a server and an address are both needed; without a
// name, one is made from the address.
bool TakeFileSettings(MailSettings& settings, const CString& server, const CString& address, const CString& name)
{
    if (server.IsEmpty() || address.IsEmpty())
        return false;
    settings.server = server;
    settings.address = address;
    settings.name = name.IsEmpty() ? MakeDisplayName(CString(), address) : name;
    return true;
}

bool StartsWith(const CString& text, const char* prefix)
{
    return std::strncmp(text.GetString(), prefix, std::strlen(prefix)) == 0;
}

// An Outlook Express account: server, then the reply-to address or else the address, then
// the display name.
void ReadExpressAccount(CRegistry& account, MailSettings& settings)
{
    if (!ReadInto(account, "SMTP Reply To Email Address", settings.address))
        ReadInto(account, "SMTP Email Address", settings.address);
    ReadInto(account, "SMTP Display Name", settings.name);
}

}  // namespace

CString GetDefaultMailClient()
{
    CRegistry clients;
    if (!clients.Open(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail\\", KEY_READ))
        return CString();
    CStringArray programs;
    clients.EnumSubKeys(programs);
    CStringArray commands;
    for (int i = 0; i < programs.GetSize(); ++i) {
        CString command = kNoPath;
        CString path = programs[i] + "\\Protocols\\mailto\\shell\\open\\command\\";
        if (clients.OpenSubKey(path)) {
            ReadInto(clients, "", command);
            if (!clients.OpenParent(6))
                return CString();
        }
        commands.Add(command);
    }
    // Read access is all this needs; asking for more fails where the machine keys are
    // not the user's to change.
    CRegistry system;
    if (!system.Open(HKEY_CLASSES_ROOT, "mailto\\shell\\open\\command\\", KEY_READ))
        return CString();
    CString systemCommand;
    if (!system.QueryString("", systemCommand) || programs.GetSize() == 0)
        return CString();
    for (int i = 0; i < programs.GetSize(); ++i)
        if (commands[i] == systemCommand)
            return programs[i];
    return CString();
}

bool DetectMailSettings(MailSettings& settings)
{
    CString program = GetDefaultMailClient();
    program.MakeLower();
    int preferred = kProgramCount - 1;
    for (int i = 0; i < kProgramCount; ++i) {
        if (program.Find(kPrograms[i].keyword) >= 0) {
            preferred = i;
            break;
        }
    }
    if (kPrograms[preferred].probe(settings)) {
        settings.client = kPrograms[preferred].keyword;
        return true;
    }
    for (int i = 0; i < kProgramCount; ++i) {
        if (i == preferred)
            continue;
        if (kPrograms[i].probe(settings)) {
            settings.client = kPrograms[i].keyword;
            return true;
        }
    }
    return false;
}

bool ProbeOutlookExpress(MailSettings& settings)
{
    CRegistry manager;
    CString account;
    if (manager.Open(HKEY_CURRENT_USER, kAccountManager, KEY_READ) &&
        manager.QueryString("Default Mail Account", account) && manager.OpenSubKey("Accounts\\" + account + "\\")) {
        ReadInto(manager, "SMTP Server", settings.server);
        ReadExpressAccount(manager, settings);
        if (!settings.server.IsEmpty() && !settings.address.IsEmpty()) {
            settings.name = MakeDisplayName(settings.name, settings.address);
            return true;
        }
    }

    CRegistry accounts;
    if (!accounts.Open(HKEY_CURRENT_USER, CString(kAccountManager) + "Accounts\\", KEY_READ))
        return false;
    CStringArray names;
    if (!accounts.EnumSubKeys(names) || names.GetSize() == 0)
        return false;
    for (int i = 0; i < names.GetSize(); ++i) {
        if (!accounts.OpenSubKey(names[i]))
            continue;
        if (ReadInto(accounts, "SMTP Server", settings.server)) {
            ReadExpressAccount(accounts, settings);
            if (!settings.server.IsEmpty() && !settings.address.IsEmpty())
                settings.name = MakeDisplayName(settings.name, settings.address);
            return true;
        }
        if (!accounts.OpenParent(1))
            return false;
    }
    return false;
}

bool ProbeOutlookAccounts(MailSettings& settings, LPCSTR accountManagerPath)
{
    CString path = accountManagerPath ? accountManagerPath : "";
    CRegistry manager;
    if (!manager.Open(HKEY_CURRENT_USER, path, KEY_READ))
        return false;
    CString account;
    ReadInto(manager, "Default Mail Account", account);

    auto tryAccount = [&settings](CRegistry& key) {
        if (ReadInto(key, "SMTP Server", settings.server) && !settings.server.IsEmpty()) {
            ReadInto(key, "SMTP Reply To Email Address", settings.address);
            ReadInto(key, "SMTP Display Name", settings.name);
            return true;
        }
        settings.server.Empty();
        return false;
    };

    if (!account.IsEmpty() && manager.OpenSubKey("Accounts\\" + account) && tryAccount(manager))
        return true;

    CString accountsPath = path;
    if (!accountsPath.IsEmpty() && accountsPath[accountsPath.GetLength() - 1] != '\\')
        accountsPath += '\\';
    accountsPath += "Accounts\\";
    CRegistry accounts;
    if (accounts.Open(HKEY_CURRENT_USER, accountsPath, KEY_READ)) {
        CStringArray names;
        accounts.EnumSubKeys(names);
        for (int i = 0; i < names.GetSize(); ++i) {
            CRegistry key;
            if (key.Open(HKEY_CURRENT_USER, accounts.GetPath() + "\\" + names[i], KEY_READ) && tryAccount(key))
                return true;
        }
    }
    return false;
}

bool ProbeOutlook(MailSettings& settings)
{
    static const char* const kPaths[] = {
        "Outlook\\OMI Account Manager\\",
        "9.0\\Outlook\\Internet Account Manager\\",
        "8.0\\Outlook\\Internet Account Manager\\",
        "7.0\\Outlook\\Internet Account Manager\\",
    };
    for (const char* path : kPaths)
        if (ProbeOutlookAccounts(settings, CString("Software\\Microsoft\\Office\\") + path))
            return true;
    return false;
}

bool ProbeNetscape4(MailSettings& settings)
{
    CRegistry biff;
    CString user, server, popState;
    if (!biff.Open(HKEY_CURRENT_USER, "Software\\Netscape\\Netscape Navigator\\biff\\", KEY_READ) ||
        !biff.QueryString("CurrentUser", user))
        return false;
    if (!biff.OpenSubKey("users\\" + user) || !biff.QueryString("defaultServer", server) ||
        !biff.OpenSubKey("servers\\" + server) || !biff.QueryString("popstatePath", popState))
        return false;

    CString lowerPath = popState;
    lowerPath.MakeLower();
    CString lowerUser = user;
    lowerUser.MakeLower();
    CString userFolder = "users\\" + lowerUser;
    int at = lowerPath.Find(userFolder);
    if (at <= 0)
        return false;
    CString prefs = popState.Left(at + userFolder.GetLength() + 1) + "prefs.js";

    static const char kServer[] = "user_pref(\"network.hosts.smtp_server\", \"";
    static const char kReplyTo[] = "user_pref(\"mail.identity.reply_to\", \"";
    static const char kEmail[] = "user_pref(\"mail.identity.useremail\", \"";
    static const char kName[] = "user_pref(\"mail.identity.username\", \"";
    CString foundServer, replyTo, email, name;
    bool read = ForEachLine(prefs, [&](CString& line) {
        struct Prefix {
            const char* text;
            CString* field;
        } const prefixes[] = {{kServer, &foundServer}, {kReplyTo, &replyTo}, {kEmail, &email}, {kName, &name}};
        for (const Prefix& p : prefixes) {
            if (StartsWith(line, p.text)) {
                CString value = line.Mid(int(std::strlen(p.text)));
                int quote = value.Find('"');
                *p.field = quote < 0 ? value : value.Left(quote);
                break;
            }
        }
        return true;
    });
    if (!read)
        return false;
    CString address = replyTo.IsEmpty() ? email : replyTo;
    if (foundServer.IsEmpty() || address.IsEmpty())
        return false;
    settings.server = foundServer;
    settings.address = address;
    settings.name = MakeDisplayName(name, address);
    return true;
}

bool ProbeNetscape23(MailSettings& settings)
{
    CRegistry services;
    if (!services.Open(HKEY_CURRENT_USER, "Software\\Netscape\\Netscape Navigator\\Services\\", KEY_READ) ||
        !ReadInto(services, "SMTP_Server", settings.server) || settings.server.IsEmpty())
        return false;
    CRegistry user;
    if (!user.Open(HKEY_CURRENT_USER, "Software\\Netscape\\Netscape Navigator\\User\\", KEY_READ))
        return false;
    if (!ReadInto(user, "Reply_To", settings.address) || settings.address.IsEmpty())
        if (!ReadInto(user, "User_Addr", settings.address))
            return false;
    if (!ReadInto(user, "User_Name", settings.name))
        settings.name = MakeDisplayName(CString(), settings.address);
    return true;
}

bool ProbePegasus(MailSettings& settings)
{
    CRegistry mailbox;
    CString folder;
    if (!mailbox.Open(HKEY_CURRENT_USER, "Software\\Pegasus Mail\\Mailbox\\", KEY_READ) ||
        !mailbox.QueryString("", folder))
        return false;
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    CString server, replyTo, alternativeFrom, name;
    static const char* const kKeys[] = {"SMTP relay host for outgoing mail", "Default reply-to address",
                                        "Alternative From: field for message", "Personal name"};
    CString* const fields[] = {&server, &replyTo, &alternativeFrom, &name};
    bool read = ForEachLine(folder + "pmail.ini", [&](CString& line) {
        // The file is in the OEM character set.
        char* text = line.GetBuffer();
        OemToCharA(text, text);
        line.ReleaseBuffer();
        ReadKeyedLine(line, kKeys, fields, 4);
        return true;
    });
    if (!read)
        return false;
    return TakeFileSettings(settings, server, replyTo.IsEmpty() ? alternativeFrom : replyTo, name);
}

bool ProbeEudora(MailSettings& settings)
{
    CRegistry commandLine;
    CString current;
    if (!commandLine.Open(HKEY_CURRENT_USER, "Software\\Qualcomm\\Eudora\\CommandLine\\", KEY_READ) ||
        !commandLine.QueryString("Current", current))
        return false;
    int space = current.ReverseFind(' ');
    if (space < 0)
        return false;
    CString iniPath = current.Mid(space + 1);

    CString server, returnAddress, popAccount, name;
    static const char* const kKeys[] = {"SMTPServer", "ReturnAddress", "POPAccount", "RealName"};
    CString* const fields[] = {&server, &returnAddress, &popAccount, &name};
    bool inSettings = false;
    bool read = ForEachLine(iniPath, [&](CString& line) {
        if (!inSettings) {
            CString trimmed = line;
            trimmed.Trim();
            inSettings = trimmed == "[Settings]";
            return true;
        }
        if (!line.IsEmpty() && line[0] == '[')
            return false;
        ReadKeyedLine(line, kKeys, fields, 4);
        return true;
    });
    if (!read)
        return false;
    return TakeFileSettings(settings, server, returnAddress.IsEmpty() ? popAccount : returnAddress, name);
}

bool ProbeExchange(MailSettings& settings)
{
    CRegistry key;
    if (!key.Open(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows Messaging Subsystem\\Profiles\\",
                  KEY_ALL_ACCESS))
        return false;
    CStringArray profiles;
    if (!key.EnumSubKeys(profiles) || profiles.GetSize() == 0)
        return false;
    for (int p = 0; p < profiles.GetSize(); ++p) {
        if (!key.OpenSubKey(profiles[p]))
            return false;
        CStringArray sections;
        if (!key.EnumSubKeys(sections))
            return false;
        for (int s = 0; s < sections.GetSize(); ++s) {
            if (!key.OpenSubKey(sections[s]))
                return false;
            CString displayName;
            if (key.QueryString("001e3001", displayName) && displayName == "Internet Mail") {
                if (!ReadInto(key, "001e6600", settings.server))
                    return false;
                settings.server.Trim();
                if (settings.server.GetLength() <= 3)
                    return false;
                ReadInto(key, "001e6607", settings.name);
                ReadInto(key, "001e6605", settings.address);
                settings.address.Trim();
                if (settings.address.GetLength() <= 3)
                    return false;
                if (settings.name.IsEmpty())
                    settings.name = MakeDisplayName(CString(), settings.address);
                return true;
            }
            if (!key.OpenParent(1))
                return false;
        }
        if (!key.OpenParent(1))
            return false;
    }
    return false;
}

CString MakeDisplayName(const CString& name, const CString& address)
{
    if (!name.IsEmpty())
        return name;
    int at = address.Find('@');
    if (at < 0)
        return address;
    CString local = address.Left(at);
    local.Replace('.', ' ');
    return local;
}

CString GetSenderName(const MailSettings& settings)
{
    return MakeDisplayName(CString(), settings.name);
}

CString NextToken(CString& line, LPCSTR separators, LPCSTR trimCharacters)
{
    if (line.IsEmpty())
        return CString();
    int end = line.FindOneOf(separators ? separators : "");
    CString token;
    if (end < 0) {
        token = line;
        line.Empty();
    } else {
        token = line.Left(end);
        line = line.Mid(end + 1);
    }
    if (trimCharacters && *trimCharacters)
        token.Trim(trimCharacters);
    return token;
}

void ReplaceAll(CString& text, LPCSTR find, LPCSTR replacement)
{
    if (!find || !*find || text.Find(find) < 0)
        return;
    const std::string& source = text.str();
    const size_t findLength = std::strlen(find);
    std::string rebuilt;
    size_t from = 0;
    for (size_t at = source.find(find); at != std::string::npos; at = source.find(find, from)) {
        rebuilt.append(source, from, at - from);
        rebuilt += replacement ? replacement : "";
        from = at + findLength;
    }
    rebuilt.append(source, from, std::string::npos);
    text = rebuilt;
}
