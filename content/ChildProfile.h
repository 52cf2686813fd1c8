// The child's identity: its name and the three avatar choices (0-based), in the order
// the progress file stores them. The body also decides where head and accessory sit.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CChildProfile {
public:
    CChildProfile() : m_body(0), m_head(0), m_accessory(0) {}
    CChildProfile(const CString& name, BYTE body, BYTE head, BYTE accessory)
        : m_name(name), m_body(body), m_head(head), m_accessory(accessory)
    {
    }

    CString m_name;
    BYTE m_body;
    BYTE m_head;
    BYTE m_accessory;
};

// The child's name made fit to be part of a file name: no separator, no dot (so no
// ".."), nothing a file system refuses, at most 60 characters. Different names may give
// the same result; whoever names files with it must tell them apart.
CString MakeSafeChildName(const CString& name);
