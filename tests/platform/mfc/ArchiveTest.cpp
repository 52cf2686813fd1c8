#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/Archive.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/File.h"
#include "tests/platform/win/TempFolder.h"

namespace {

typedef std::vector<BYTE> Bytes;

// A file in memory, so that the archive's bytes can be compared with hand-made ones.
class CMemoryTestFile : public CFile {
public:
    CMemoryTestFile() = default;
    explicit CMemoryTestFile(Bytes content) : m_content(std::move(content)) {}

    UINT Read(void* buffer, UINT count) override
    {
        size_t left = m_content.size() - m_position;
        UINT n = count < left ? count : UINT(left);
        std::copy(m_content.begin() + long(m_position), m_content.begin() + long(m_position + n),
                  static_cast<BYTE*>(buffer));
        m_position += n;
        return n;
    }
    void Write(const void* buffer, UINT count) override
    {
        const BYTE* bytes = static_cast<const BYTE*>(buffer);
        if (m_position + count > m_content.size())
            m_content.resize(m_position + count);
        std::copy(bytes, bytes + count, m_content.begin() + long(m_position));
        m_position += count;
        ++m_writes;
    }
    LONG Seek(LONG offset, UINT from) override
    {
        long long base = from == begin ? 0 : from == current ? (long long)m_position : (long long)m_content.size();
        m_position = size_t(base + offset);
        return LONG(m_position);
    }
    DWORD GetPosition() const override { return DWORD(m_position); }
    DWORD GetLength() const override { return DWORD(m_content.size()); }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    CString GetFilePath() const override { return "memory.ser"; }

    const Bytes& Content() const { return m_content; }
    int Writes() const { return m_writes; }

private:
    Bytes m_content;
    size_t m_position = 0;
    int m_writes = 0;
};

Bytes Text(const char* text)
{
    return Bytes(text, text + std::char_traits<char>::length(text));
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

int CauseOf(CException* e)
{
    int cause = -1;
    if (auto* archive = dynamic_cast<CArchiveException*>(e))
        cause = archive->m_cause;
    e->Delete();
    return cause;
}

}  // namespace

// A record shaped like the mixer's: its values first, then four numbers.
class CLevelRecord : public CObject {
    DECLARE_SERIAL(CLevelRecord)
public:
    void Serialize(CArchive& ar) override
    {
        m_values.Serialize(ar);
        if (ar.IsStoring())
            ar << m_mixer << m_control << m_kind << m_items;
        else
            ar >> m_mixer >> m_control >> m_kind >> m_items;
    }
    DWORD m_mixer = 0, m_control = 0, m_kind = 0, m_items = 0;
    CDWordArray m_values;
};
IMPLEMENT_SERIAL(CLevelRecord, CObject, 1)

// A node that points at another object, possibly itself or its parent.
class CLinkNode : public CObject {
    DECLARE_SERIAL(CLinkNode)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_name << m_link;
        } else {
            ar >> m_name >> m_link;
            m_schemaSeen = ar.GetObjectSchema();
        }
    }
    CString m_name;
    CObject* m_link = nullptr;
    UINT m_schemaSeen = 0;
};
IMPLEMENT_SERIAL(CLinkNode, CObject, 2)

// Accepts every stored schema and reads the one it was given.
class CFlexible : public CObject {
    DECLARE_SERIAL(CFlexible)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading()) {
            m_first = ar.GetObjectSchema();
            m_second = ar.GetObjectSchema();
        }
    }
    UINT m_first = 0, m_second = 0;
};
IMPLEMENT_SERIAL(CFlexible, CObject, VERSIONABLE_SCHEMA | 5)

class CNotStorable : public CObject {
    DECLARE_DYNCREATE(CNotStorable)
};
IMPLEMENT_DYNCREATE(CNotStorable, CObject)

TEST(Archive, RecordListHasTheClassLibraryLayout)
{
    CLevelRecord records[3];
    records[0].m_values.Add(7);
    records[0].m_control = 5;
    records[0].m_kind = 2;
    for (DWORD v : {1u, 0u, 1u, 0u})
        records[1].m_values.Add(v);
    records[1].m_control = 6;
    records[1].m_items = 4;
    records[2].m_mixer = 1;
    records[2].m_control = 0x01020304;
    records[2].m_kind = 3;
    CObArray list;
    for (CLevelRecord& r : records)
        list.Add(&r);

    CMemoryTestFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_TRUE(ar.IsStoring());
    list.Serialize(ar);
    ar.Close();

    const Bytes expected = Cat({
        {0x03, 0x00},                                    // three records
        {0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00},            // new class, schema 1, 12 characters
        Text("CLevelRecord"),
        {0x01, 0x00, 0x07, 0x00, 0x00, 0x00},            // one value: 7
        {0, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},  // mixer, control, kind, items
        {0x01, 0x80},                                    // the class seen first (index 1)
        {0x04, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0},
        {0x01, 0x80},
        {0x00, 0x00},
        {1, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 3, 0, 0, 0, 0, 0, 0, 0},
    });
    EXPECT_EQ(file.Content(), expected);

    CMemoryTestFile input(expected);
    CArchive in(&input, CArchive::load);
    EXPECT_TRUE(in.IsLoading());
    CObArray loaded;
    loaded.Serialize(in);
    ASSERT_EQ(loaded.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(loaded[i]->IsKindOf(RUNTIME_CLASS(CLevelRecord)));
        auto* r = static_cast<CLevelRecord*>(loaded[i]);
        EXPECT_EQ(r->m_mixer, records[i].m_mixer);
        EXPECT_EQ(r->m_control, records[i].m_control);
        EXPECT_EQ(r->m_kind, records[i].m_kind);
        EXPECT_EQ(r->m_items, records[i].m_items);
        ASSERT_EQ(r->m_values.GetSize(), records[i].m_values.GetSize());
        for (int k = 0; k < r->m_values.GetSize(); ++k)
            EXPECT_EQ(r->m_values[k], records[i].m_values[k]);
        delete r;
    }
}

TEST(Archive, SharedPointersLoadAsOneObject)
{
    CLinkNode parent, child;
    parent.m_name = "parent";
    parent.m_link = &child;
    child.m_name = "child";
    child.m_link = &parent;  // a cycle back to the parent

    CMemoryTestFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << &parent << &child << static_cast<CObject*>(nullptr);
        ar.Close();
    }
    const Bytes expected = Cat({
        {0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00},
        Text("CLinkNode"),
        {0x06},
        Text("parent"),
        {0x01, 0x80},  // the child: a known class
        {0x05},
        Text("child"),
        {0x02, 0x00},  // back to the parent, object index 2
        {0x03, 0x00},  // the child again, index 3
        {0x00, 0x00},  // null
    });
    EXPECT_EQ(file.Content(), expected);

    CMemoryTestFile input(expected);
    CArchive in(&input, CArchive::load);
    CObject* a = nullptr;
    CObject* b = nullptr;
    CObject* c = reinterpret_cast<CObject*>(1);
    in >> a >> b >> c;
    ASSERT_NE(a, nullptr);
    auto* p = static_cast<CLinkNode*>(a);
    auto* k = static_cast<CLinkNode*>(b);
    EXPECT_EQ(p->m_name, "parent");
    EXPECT_EQ(k->m_name, "child");
    EXPECT_EQ(p->m_link, k);
    EXPECT_EQ(k->m_link, p);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(p->m_schemaSeen, 2u);
    delete p;
    delete k;
}

TEST(Archive, BadInputFailsWithTheRightCause)
{
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    };
    const Bytes recordHead = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00}, Text("CLevelRecord")});
    const Case cases[] = {
        {"unknown class", Cat({{0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00}, Text("CNope")}), CArchiveException::badClass},
        {"creatable but not serial",
         Cat({{0xFF, 0xFF, 0xFF, 0xFF, 0x0C, 0x00}, Text("CNotStorable")}), CArchiveException::badClass},
        {"wrong schema", Cat({{0xFF, 0xFF, 0x02, 0x00, 0x0C, 0x00}, Text("CLevelRecord")}),
         CArchiveException::badSchema},
        {"empty class name", {0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}, CArchiveException::badClass},
        {"name too long", {0xFF, 0xFF, 0x01, 0x00, 0x00, 0x10}, CArchiveException::badClass},
        {"object never read", {0x05, 0x00}, CArchiveException::badIndex},
        {"class never read", {0x03, 0x80}, CArchiveException::badIndex},
        {"class index naming an object", Cat({recordHead, Bytes(18, 0), {0x02, 0x80}}), CArchiveException::badIndex},
        {"object index naming a class", Cat({recordHead, Bytes(18, 0), {0x01, 0x00}}), CArchiveException::badIndex},
        {"truncated tag", {0xFF}, CArchiveException::endOfFile},
        {"truncated name", Cat({{0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00}, Text("CLevel")}), CArchiveException::endOfFile},
        {"truncated record", Cat({recordHead, {0x01, 0x00, 0x07, 0x00, 0x00, 0x00, 0x01}}),
         CArchiveException::endOfFile},
        {"huge value count", Cat({recordHead, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        CMemoryTestFile input(c.bytes);
        CArchive in(&input, CArchive::load);
        int cause = -2;
        CObject* first = nullptr;
        try {
            // Read twice so that the index cases have a first object to point at.
            first = in.ReadObject(nullptr);
            CObject* second = in.ReadObject(nullptr);
            if (second != first)
                delete second;
        } catch (CException* e) {
            cause = CauseOf(e);
        }
        delete first;
        EXPECT_EQ(cause, c.cause) << c.what;
    }
}

TEST(Archive, RequestedClassIsChecked)
{
    CLinkNode node;
    CMemoryTestFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << &node << &node;
    }  // flushed by the destructor
    CMemoryTestFile input(file.Content());
    CArchive in(&input, CArchive::load);
    int cause = -1;
    try {
        in.ReadObject(RUNTIME_CLASS(CLevelRecord));
    } catch (CException* e) {
        cause = CauseOf(e);
    }
    EXPECT_EQ(cause, CArchiveException::badClass);

    CMemoryTestFile again(file.Content());
    CArchive in2(&again, CArchive::load);
    CLinkNode* typed = nullptr;
    in2 >> typed;  // DECLARE_SERIAL's typed extraction
    ASSERT_NE(typed, nullptr);
    cause = -1;
    try {
        in2.ReadObject(RUNTIME_CLASS(CLevelRecord));  // the same object, now by reference
    } catch (CException* e) {
        cause = CauseOf(e);
    }
    EXPECT_EQ(cause, CArchiveException::badClass);
    delete typed;
}

TEST(Archive, WritingWhatCannotBeReadBackFails)
{
    CNotStorable object;
    CMemoryTestFile file;
    CArchive ar(&file, CArchive::store);
    int cause = -1;
    try {
        ar << &object;
    } catch (CException* e) {
        cause = CauseOf(e);
    }
    EXPECT_EQ(cause, CArchiveException::badClass);

    cause = -1;
    try {
        DWORD d;
        ar >> d;
    } catch (CException* e) {
        cause = CauseOf(e);
    }
    EXPECT_EQ(cause, CArchiveException::writeOnly);

    CMemoryTestFile input;
    CArchive in(&input, CArchive::load);
    cause = -1;
    try {
        in << DWORD(1);
    } catch (CException* e) {
        cause = CauseOf(e);
    }
    EXPECT_EQ(cause, CArchiveException::readOnly);
}

TEST(Archive, VersionableSchemaHandsTheStoredOneToTheObject)
{
    const Bytes stored = Cat({{0xFF, 0xFF, 0x03, 0x00, 0x09, 0x00}, Text("CFlexible")});
    CMemoryTestFile input(stored);
    CArchive in(&input, CArchive::load);
    CObject* object = in.ReadObject(RUNTIME_CLASS(CFlexible));
    ASSERT_NE(object, nullptr);
    auto* flexible = static_cast<CFlexible*>(object);
    EXPECT_EQ(flexible->m_first, 3u);
    EXPECT_EQ(flexible->m_second, UINT(-1));
    delete object;

    CFlexible out;
    CMemoryTestFile file;
    CArchive ar(&file, CArchive::store);
    ar << &out;
    ar.Close();
    EXPECT_EQ(file.Content(), Cat({{0xFF, 0xFF, 0x05, 0x00, 0x09, 0x00}, Text("CFlexible")}));
}

TEST(Archive, BaseTypesAreLittleEndian)
{
    CMemoryTestFile file;
    CArchive ar(&file, CArchive::store);
    ar << BYTE(0xAB) << WORD(0x1234) << LONG(-2) << DWORD(0xDEADBEEF) << 1.5 << 2.0f << LONGLONG(-3) << 'x'
       << short(-1);
    ar.Close();
    const Bytes expected = {
        0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE,  //
        0, 0, 0, 0, 0, 0, 0xF8, 0x3F,                                       // 1.5
        0, 0, 0, 0x40,                                                      // 2.0f
        0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'x', 0xFF, 0xFF,
    };
    EXPECT_EQ(file.Content(), expected);

    CMemoryTestFile input(expected);
    CArchive in(&input, CArchive::load);
    BYTE b;
    WORD w;
    LONG l;
    DWORD d;
    double x;
    float f;
    LONGLONG ll;
    char c;
    short s;
    in >> b >> w >> l >> d >> x >> f >> ll >> c >> s;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(d, 0xDEADBEEFu);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(ll, -3);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(s, -1);
}

TEST(Archive, CountAndStringLengthForms)
{
    struct Case {
        DWORD length;
        Bytes prefix;
    };
    const Case strings[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : strings) {
        CString text('a', int(c.length));
        CMemoryTestFile file;
        CArchive ar(&file, CArchive::store);
        ar << text;
        ar.Close();
        ASSERT_EQ(file.Content().size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(file.Content().begin(), file.Content().begin() + long(c.prefix.size())), c.prefix)
            << c.length;

        CMemoryTestFile input(file.Content());
        CArchive in(&input, CArchive::load);
        CString back("junk");
        in >> back;
        EXPECT_EQ(back.GetLength(), int(c.length));
        EXPECT_EQ(back, text);
    }

    const Case counts[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
    };
    for (const Case& c : counts) {
        CMemoryTestFile file;
        CArchive ar(&file, CArchive::store);
        ar.WriteCount(c.length);
        ar.Close();
        EXPECT_EQ(file.Content(), c.prefix) << c.length;
        CMemoryTestFile input(c.prefix);
        CArchive in(&input, CArchive::load);
        EXPECT_EQ(in.ReadCount(), c.length);
    }
}

TEST(Archive, StringArraysAndListsKeepOrder)
{
    CStringArray names;
    names.Add("C:\\Tovi\\bin");
    names.Add("");
    names.Add("caf\xE9");
    CMemoryTestFile file;
    CArchive ar(&file, CArchive::store);
    names.Serialize(ar);
    ar.Close();
    const Bytes expected = Cat({{0x03, 0x00, 0x0B}, Text("C:\\Tovi\\bin"), {0x00, 0x04}, Text("caf\xE9")});
    EXPECT_EQ(file.Content(), expected);

    CMemoryTestFile input(expected);
    CArchive in(&input, CArchive::load);
    CStringArray back;
    back.Add("stale");
    back.Serialize(in);
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_EQ(back[0], "C:\\Tovi\\bin");
    EXPECT_EQ(back[1], "");
    EXPECT_EQ(back[2], "caf\xE9");
}

TEST(Archive, IndexesFrom0x7FFFTakeTheLongTag)
{
    // Class 1 and objects 2..32767 fill the short indexes; the next class is 32768.
    std::vector<CLevelRecord> fillers(32766);
    CLinkNode first, second;
    CMemoryTestFile file;
    CArchive ar(&file, CArchive::store);
    for (CLevelRecord& r : fillers)
        ar << &r;
    ar.Flush();
    size_t before = file.Content().size();
    ar << &first << &second << &first;
    ar.Close();
    Bytes tail(file.Content().begin() + long(before), file.Content().end());
    const Bytes expected = Cat({
        {0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00},
        Text("CLinkNode"),
        {0x00, 0x00, 0x00},  // empty name, null link
        {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80},  // class 32768 with the class bit
        {0x00, 0x00, 0x00},
        {0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00},  // object 32769
    });
    EXPECT_EQ(tail, expected);

    CMemoryTestFile input(file.Content());
    CArchive in(&input, CArchive::load);
    std::vector<CObject*> loaded;
    for (int i = 0; i < 32769; ++i)
        loaded.push_back(in.ReadObject(nullptr));
    EXPECT_TRUE(loaded[32766]->IsKindOf(RUNTIME_CLASS(CLinkNode)));
    EXPECT_TRUE(loaded[32767]->IsKindOf(RUNTIME_CLASS(CLinkNode)));
    EXPECT_NE(loaded[32766], loaded[32767]);
    EXPECT_EQ(loaded[32768], loaded[32766]);
    loaded.pop_back();
    for (CObject* o : loaded)
        delete o;
}

TEST(Archive, StoringBuffersAndLoadingGivesBackUnreadBytes)
{
    CMemoryTestFile file;
    {
        CArchive ar(&file, CArchive::store, 4096);
        for (int i = 0; i < 1000; ++i)
            ar << DWORD(i);
        EXPECT_EQ(file.Writes(), 0);  // nothing written before the buffer is full
        for (int i = 0; i < 100; ++i)
            ar << DWORD(i);
        EXPECT_EQ(file.Writes(), 1);
    }
    EXPECT_EQ(file.Content().size(), 4400u);

    CMemoryTestFile input(file.Content());
    CArchive in(&input, CArchive::load);
    DWORD value = 0;
    for (int i = 0; i < 3; ++i)
        in >> value;
    EXPECT_EQ(value, 2u);
    in.Close();
    EXPECT_EQ(input.GetPosition(), 12u);  // the file stands after what was consumed
    EXPECT_EQ(in.GetFile(), nullptr);
}

TEST(Archive, RoundTripThroughAFileOnDisk)
{
    CTempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::string path = folder.Win("mixer.ser");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 4096);
        CObArray list;
        CLevelRecord record;
        record.m_values.Add(4000);
        record.m_control = 9;
        list.Add(&record);
        list.Serialize(ar);
        ar.Close();
        file.Close();
    }
    EXPECT_EQ(folder.Read("mixer.ser").size(), 2u + 6 + 12 + 6 + 16);

    CFile file(path.c_str(), CFile::modeRead);
    CArchive in(&file, CArchive::load, 4096);
    CObArray list;
    list.Serialize(in);
    in.Close();
    file.Close();
    ASSERT_EQ(list.GetSize(), 1);
    auto* record = static_cast<CLevelRecord*>(list[0]);
    EXPECT_EQ(record->m_control, 9u);
    ASSERT_EQ(record->m_values.GetSize(), 1);
    EXPECT_EQ(record->m_values[0], 4000u);
    delete record;
}
