#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/Headless.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/User.h"
#include "report/ConfigTree.h"

namespace {

void Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A list of 'count' pictures of 'size' pixels.
void MakeList(CImageList& list, int size, int count)
{
    list.Create(size, size, ILC_MASK | ILC_COLOR8, 0, 32);
    CBitmap strip;
    strip.Attach(CreateCompatibleBitmap(nullptr, size * count, size));
    list.Add(&strip, RGB(255, 0, 255));
}

struct Node {
    std::string text;
    int picture;
    std::vector<Node> children;
};

class ConfigTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessReset();
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), "Parent", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400,
                                      nullptr, nullptr));
        ASSERT_TRUE(m_tree.Create(WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                                  CRect(0, 0, 400, 300), &m_parent, 1004));
        m_dialogFont.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        m_tree.SetFont(&m_dialogFont);
        MakeList(m_small, 16, 28);
        MakeList(m_big, 32, 28);
        ASSERT_EQ(m_tree.AddImageList(&m_small, false), 0);
        ASSERT_EQ(m_tree.AddImageList(&m_big, false), 1);
        m_tree.SetupFont();
        m_tree.SetIconSize(16);
    }
    void TearDown() override
    {
        m_tree.DestroyWindow();
        m_parent.DestroyWindow();
        HeadlessReset();
    }

    Node Read(HTREEITEM item)
    {
        int image = -1, selected = -1;
        m_tree.GetItemImage(item, image, selected);
        EXPECT_EQ(image, selected);  // every item has one picture for both states
        Node node{std::string(m_tree.GetItemText(item)), image, {}};
        for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child))
            node.children.push_back(Read(child));
        return node;
    }
    // The first item with the text, depth first.
    HTREEITEM Find(const char* text)
    {
        std::function<HTREEITEM(HTREEITEM)> find = [&](HTREEITEM item) -> HTREEITEM {
            for (; item; item = m_tree.GetNextSiblingItem(item)) {
                if (std::string(m_tree.GetItemText(item)) == text)
                    return item;
                if (HTREEITEM inside = find(m_tree.GetChildItem(item)))
                    return inside;
            }
            return nullptr;
        };
        return find(m_tree.GetRootItem());
    }
    Node Category(const char* text)
    {
        HTREEITEM item = Find(text);
        EXPECT_NE(item, nullptr) << text;
        return item ? Read(item) : Node{};
    }
    static std::vector<std::string> Texts(const Node& node)
    {
        std::vector<std::string> texts;
        for (const Node& child : node.children)
            texts.push_back(child.text);
        return texts;
    }

    CWnd m_parent;
    CConfigTree m_tree;
    CFont m_dialogFont;
    CImageList m_small, m_big;
};

}  // namespace

TEST_F(ConfigTree, EmptyReportGivesTheSkeletonOnly)
{
    EXPECT_TRUE(m_tree.BuildFromText(""));
    EXPECT_EQ(m_tree.GetCount(), 32u);
    const Node root = Read(m_tree.GetRootItem());
    EXPECT_EQ(root.text, "Computer");
    EXPECT_EQ(root.picture, 0);
    EXPECT_EQ(Texts(root), (std::vector<std::string>{"General", "System", "User", "Times", "Processor", "Memory",
                                                     "Drives", "Video Settings", "Audio Settings", "Modems",
                                                     "Mail parameters", "MCI", "Running processes",
                                                     "Startup settings", "Fonts", "Misc", "Programs versions",
                                                     "L&H Registry keys", "Morvane Registry Data"}));
    // Pictures by the table of the tree.
    const int pictures[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 26, 16, 17, 18, 19, 27, 24, 22, 25, 15};
    for (size_t i = 0; i < root.children.size(); ++i)
        EXPECT_EQ(root.children[i].picture, pictures[i]) << root.children[i].text;
    EXPECT_EQ(Texts(root.children[2]), std::vector<std::string>{"User NT attributes"});
    EXPECT_EQ(Texts(root.children[8]), (std::vector<std::string>{"Sound IN", "Sound OUT", "Sound Mapper"}));
    EXPECT_EQ(Texts(root.children[13]),
              (std::vector<std::string>{"Win.ini settings", "Start", "Registry Startup", "Autoexec.bat", "Config.sys"}));
    EXPECT_EQ(Texts(root.children[18]), (std::vector<std::string>{"Registry on HKEY_LOCAL_MACHINE/Software/Morvane/",
                                                                  "Registry on HKEY_CURRENT_USER/Software/Morvane/"}));
    EXPECT_TRUE(m_tree.GetItemState(m_tree.GetRootItem(), TVIS_EXPANDED));
}

TEST_F(ConfigTree, LinesStopAtTheFirstMissingKey)
{
    ASSERT_TRUE(m_tree.BuildFromText("\r\n[GENERAL]\r\nL1=first\r\nL2=second\r\nL4=fourth\r\n[MEMORY]\r\nL2=alone\r\n"));
    const Node general = Category("General");
    EXPECT_EQ(Texts(general), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(general.children[0].picture, 3);
    EXPECT_TRUE(Category("Memory").children.empty());
}

TEST_F(ConfigTree, DeviceSectionsBecomeNumberedFolders)
{
    ASSERT_TRUE(m_tree.BuildFromText("[SOUNDIN]\nL1=2 devices\nS1=ChannelIN 1\nS2=Nowhere\nS3=ChannelIN 3\nS4=ChannelIN 4\n"
                                     "[ChannelIN 1]\nL1=Microphone\nL2=44100 Hz\n"
                                     "[ChannelIN 3]\nL2=no name\n"
                                     "[ChannelIN 4]\nL1=Line in\n"));
    const Node in = Category("Sound IN");
    EXPECT_EQ(Texts(in), (std::vector<std::string>{"2 devices", "1 - Microphone", "4 - Line in"}));
    EXPECT_EQ(in.children[1].picture, 1);
    EXPECT_EQ(Texts(in.children[1]), (std::vector<std::string>{"Microphone", "44100 Hz"}));
    EXPECT_EQ(in.children[1].children[0].picture, 3);
}

TEST_F(ConfigTree, RegistryKeysShowSubKeysAsFoldersBeforeTheirValues)
{
    ASSERT_TRUE(m_tree.BuildFromText("[REGSARTUP]\nS1=REGSARTUP\\Run\nS2=REGSARTUP\\Once\nL1=top value\n"
                                     "[REGSARTUP\\Run]\nS1=REGSARTUP\\Run\\Deep\nL1=run value\n"
                                     "[REGSARTUP\\Run\\Deep]\nL1=deep value\n"
                                     "[REGSARTUP\\Once]\n"));
    const Node start = Category("Registry Startup");
    EXPECT_EQ(Texts(start), (std::vector<std::string>{"Run", "Once", "top value"}));
    EXPECT_EQ(start.children[0].picture, 1);
    EXPECT_EQ(Texts(start.children[0]), (std::vector<std::string>{"Deep", "run value"}));
    EXPECT_EQ(Texts(start.children[0].children[0]), std::vector<std::string>{"deep value"});
    EXPECT_TRUE(start.children[1].children.empty());
}

TEST_F(ConfigTree, SectionNamingItselfIsReadOnce)
{
    // A section that names itself, and two that name each other.
    ASSERT_TRUE(m_tree.BuildFromText("[LH]\nS1=LH\nS2=A\nL1=value\n[A]\nS1=B\n[B]\nS1=a\nL1=in b\n"));
    const Node lh = Category("L&H Registry keys");
    EXPECT_EQ(Texts(lh), (std::vector<std::string>{"LH", "A", "value"}));
    EXPECT_TRUE(lh.children[0].children.empty());
    const Node& a = lh.children[1];
    ASSERT_EQ(Texts(a), std::vector<std::string>{"B"});
    EXPECT_EQ(Texts(a.children[0]), (std::vector<std::string>{"a", "in b"}));
    EXPECT_TRUE(a.children[0].children[0].children.empty());  // A again: not read a second time
}

TEST_F(ConfigTree, NestingStopsAtTheDeepestLevel)
{
    std::string text = "[FONT]\nS1=K1\n";
    for (int i = 1; i <= 600; ++i)
        text += "[K" + std::to_string(i) + "]\nS1=K" + std::to_string(i + 1) + "\n";
    ASSERT_TRUE(m_tree.BuildFromText(text.c_str()));
    int depth = 0;
    for (HTREEITEM folder = m_tree.GetChildItem(Find("Fonts")); folder; folder = m_tree.GetChildItem(folder))
        ++depth;
    // Folders down to level 512 are read; the 512th shows without its contents.
    EXPECT_EQ(depth, CConfigTree::kMaxNestedDepth);
}

TEST_F(ConfigTree, IconSizeChoosesTheNearestListAndScalesTheFont)
{
    struct Case {
        int asked;
        int chosen;
    } cases[] = {{16, 16}, {32, 32}, {24, 32}, {20, 16}, {40, 32}, {1, 16}};
    LOGFONTA base{};
    m_tree.GetFont()->GetLogFont(&base);
    for (const Case& c : cases) {
        EXPECT_EQ(m_tree.SetIconSize(c.asked), c.chosen) << c.asked;
        LOGFONTA now{};
        m_tree.GetFont()->GetLogFont(&now);
        // The height follows the size: size * base / 16, truncated toward zero.
        EXPECT_EQ(now.lfHeight, LONG(c.chosen * base.lfHeight / 16)) << c.asked;
        EXPECT_EQ(std::string(now.lfFaceName), "Arial");
        EXPECT_EQ(int(m_tree.GetIndent()), m_tree.GetItemHeight() + 3);
        EXPECT_EQ(m_tree.GetImageList(TVSIL_NORMAL), c.chosen == 16 ? m_small.m_hImageList : m_big.m_hImageList);
    }
    m_tree.SetIconSize(32);
    LOGFONTA doubled{};
    m_tree.GetFont()->GetLogFont(&doubled);
    EXPECT_EQ(doubled.lfHeight, 2 * base.lfHeight);
}

TEST_F(ConfigTree, ListsWithTooFewPicturesAreRefused)
{
    CImageList few;
    MakeList(few, 16, 27);
    EXPECT_EQ(m_tree.AddImageList(&few, false), -1);
    EXPECT_EQ(m_tree.AddImageList(nullptr, false), -1);
    CConfigTree windowless;
    EXPECT_EQ(windowless.SetIconSize(16), 0);
}

TEST_F(ConfigTree, FoldersOpenAndCloseTheirPicture)
{
    ASSERT_TRUE(m_tree.BuildFromText("[SOUNDOUT]\nS1=ChannelOUT 1\n[ChannelOUT 1]\nL1=Speakers\n"));
    HTREEITEM soundOut = nullptr;
    for (HTREEITEM a = m_tree.GetChildItem(m_tree.GetRootItem()); a; a = m_tree.GetNextSiblingItem(a))
        if (std::string(m_tree.GetItemText(a)) == "Audio Settings")
            soundOut = m_tree.GetNextSiblingItem(m_tree.GetChildItem(a));
    ASSERT_NE(soundOut, nullptr);
    HTREEITEM folder = m_tree.GetChildItem(soundOut);
    ASSERT_NE(folder, nullptr);
    auto picture = [&](HTREEITEM item) {
        int image = -1, selected = -1;
        m_tree.GetItemImage(item, image, selected);
        EXPECT_EQ(image, selected);
        return image;
    };
    EXPECT_EQ(picture(folder), 1);
    dialogs::HeadlessExpandTreeItem(m_tree.m_hWnd, soundOut, true);  // a category keeps its picture
    Pump();
    EXPECT_EQ(picture(soundOut), 14);
    dialogs::HeadlessExpandTreeItem(m_tree.m_hWnd, folder, true);
    Pump();
    EXPECT_TRUE(m_tree.GetItemState(folder, TVIS_EXPANDED));
    EXPECT_EQ(picture(folder), 2);
    dialogs::HeadlessExpandTreeItem(m_tree.m_hWnd, folder, false);
    Pump();
    EXPECT_EQ(picture(folder), 1);
    // A double click leaves the control's own toggle in place.
    dialogs::HeadlessDoubleClickTreeItem(m_tree.m_hWnd, folder);
    Pump();
    EXPECT_TRUE(m_tree.GetItemState(folder, TVIS_EXPANDED));
    EXPECT_EQ(picture(folder), 2);
}
