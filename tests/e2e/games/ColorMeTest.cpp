// The colouring game in tovi under Xvfb: a new child opens it with its letter key in the
// bedroom (Home) or the circus (City) and, at the first game level, takes each pot of the
// picture and clicks the grey zones of its colour (in the City the pot is carried and the
// brush presses); every zone then shows the pot's exact colour and the score gauge
// follows. Zones are found where the course's description puts their seeds, fitted into
// the world's painting area as the game fits the picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ToviRun.h"
#include "app/services/Globals.h"
#include "content/ChildProfile.h"
#include "content/History.h"
#include "display/Medium.h"
#include "platform/win/Path.h"

namespace {

using namespace tovirun;

struct Zone {
    int x, y;
    std::string colour;
};

struct Picture {
    std::string name;
    std::vector<Zone> zones;
    std::vector<std::string> colours;
};

// The pictures of a place in the description, with their zones in file order.
std::vector<Picture> PlacePictures(const std::string& ini, const std::string& place)
{
    std::vector<Picture> pictures;
    std::istringstream lines(ReadAll(ini));
    std::string line;
    bool ours = false;
    Picture current;
    auto flush = [&] {
        if (ours && !current.name.empty())
            pictures.push_back(current);
        current = Picture();
        ours = false;
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("[", 0) == 0) {
            flush();
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "PLACE")
            ours = value == place;
        else if (key == "NAME")
            current.name = value;
        else if (key.rfind("REGION", 0) == 0) {
            std::istringstream words(value);
            Zone zone;
            words >> zone.x >> zone.y >> zone.colour;
            if (zone.colour == "blank")
                continue;
            current.zones.push_back(zone);
            bool known = false;
            for (const std::string& c : current.colours)
                known = known || c == zone.colour;
            if (!known)
                current.colours.push_back(zone.colour);
        }
    }
    flush();
    return pictures;
}

// The table colours, red, green, blue.
struct Rgb {
    const char* name;
    int r, g, b;
};
const Rgb kColours[] = {{"black", 13, 13, 13},   {"pink", 255, 183, 183},  {"blue", 0, 140, 255},
                        {"green", 50, 181, 0},   {"yellow", 255, 220, 10}, {"orange", 255, 142, 8},
                        {"red", 255, 33, 26},    {"white", 245, 245, 245}, {"purple", 150, 0, 150},
                        {"brown", 150, 80, 30}};

const Rgb& ColourOf(const std::string& name)
{
    for (const Rgb& c : kColours)
        if (name == c.name)
            return c;
    return kColours[0];
}

// Where a world shows the game (design units, 1024 x 768): the painting area, the slots of
// the colour buttons (top-left corners) and their size, a pixel of the easel's frame and
// its colour, a pixel of the closed curtain, the colour of the gauge's card.
struct Layout {
    int left, top, width, height;
    int slots[10][2];
    int buttonWidth, buttonHeight;
    int easelX, easelY, easelR, easelG, easelB;
    int curtainX, curtainY;
    // The gauge's card, at (420, 600).
    int cardR, cardG, cardB;
    // The City: a carried pot keeps the palette off until a click beside the picture puts
    // it back.
    bool carriesPots;
};

const Layout kHome = {25,  105, 625, 595, {{731, 675}, {689, 613}, {724, 553}, {788, 509}, {853, 503},
                                           {918, 529}, {917, 599}, {847, 575}, {0, 0}, {0, 0}},
                      64,  66,  14,  400, 190, 140, 90, 770, 150, 255, 223, 175, false};
const Layout kCity = {36,  60, 550, 486, {{647, 452}, {719, 446}, {789, 452}, {864, 446}, {937, 452},
                                          {647, 631}, {719, 624}, {789, 631}, {864, 624}, {937, 631}},
                      86,  127, 28,  300, 120, 130, 150, 780, 150, 196, 219, 255, true};

// The course's pictures are 500 x 470, fitted into the painting area and centred.
const int kPictureWidth = 500, kPictureHeight = 470;

double Factor(const Layout& l)
{
    return std::min(double(l.width) / kPictureWidth, double(l.height) / kPictureHeight);
}

int ScreenX(const Layout& l, int x)
{
    return l.left + int((l.width - std::lround(kPictureWidth * Factor(l))) / 2) + int(std::lround(x * Factor(l)));
}

int ScreenY(const Layout& l, int y)
{
    return l.top + int((l.height - std::lround(kPictureHeight * Factor(l))) / 2) + int(std::lround(y * Factor(l)));
}

int Slot(int i, int count)
{
    return count < 5 ? i + 2 : count <= 6 ? i + 1 : i;
}

class ToviRun : public tovirun::ToviProgramTest {
protected:
    // On a place screen: the game's key until the easel shows, the curtain closed over the
    // model, then at the first game level each pot of the picture and the grey zones of its
    // colour, each then in its exact colour, and the gauge.
    void PaintFirstLevel(const Layout& l, const std::vector<Picture>& pictures)
    {
        // The key is not taken while the mascot greets the child: pressed again until the
        // easel shows.
        bool easel = false;
        for (int attempt = 0; attempt < 6 && !easel; ++attempt) {
            Key("a");
            easel = Eventually([&] { return Grab() && Near(At(l.easelX, l.easelY), l.easelR, l.easelG, l.easelB, 12); },
                               10);
        }
        ASSERT_TRUE(easel) << "no colouring screen";
        // The model shows for two seconds, then the curtain closes over it.
        ASSERT_TRUE(Eventually([&] { return Grab() && Near(At(l.curtainX, l.curtainY), 180, 30, 50, 30); }, Alive()))
            << "the curtain never closed";

        // The round's picture: the place's picture whose zones all show grey, the drawn
        // pointer out of the way.
        Move(1010, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_TRUE(Grab());
        const Picture* shown = nullptr;
        for (const Picture& p : pictures) {
            bool grey = !p.zones.empty();
            for (const Zone& z : p.zones)
                grey = grey && Near(At(ScreenX(l, z.x), ScreenY(l, z.y)), 128, 128, 128, 4);
            if (grey && !shown)
                shown = &p;
        }
        ASSERT_NE(shown, nullptr) << "no picture of the place with grey zones shows";

        const int count = int(shown->colours.size());
        for (int i = 0; i < count; ++i) {
            const int* slot = l.slots[Slot(i, count)];
            if (l.carriesPots && i > 0) {
                // The pot in hand flies back to its place first.
                Click(slot[0] + l.buttonWidth / 2, slot[1] + l.buttonHeight / 2);
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            }
            Click(slot[0] + l.buttonWidth / 2, slot[1] + l.buttonHeight / 2);
            // The teacher says the colour; the brush takes it at once.
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            for (const Zone& z : shown->zones) {
                if (z.colour != shown->colours[size_t(i)])
                    continue;
                const Rgb& c = ColourOf(z.colour);
                const int x = ScreenX(l, z.x), y = ScreenY(l, z.y);
                // A click the busy program did not take is given again.
                bool painted = false;
                for (int attempt = 0; attempt < 3 && !painted; ++attempt) {
                    Click(x, y);
                    // The City's brush presses for half a second.
                    std::this_thread::sleep_for(std::chrono::milliseconds(600));
                    Move(1010, 10);
                    painted = Eventually([&] { return Grab() && Near(At(x, y), c.r, c.g, c.b, 0); }, 15);
                }
                EXPECT_TRUE(painted) << shown->name << ": the " << z.colour << " zone at " << z.x << "," << z.y
                                     << " was not painted";
            }
        }
        // The curtain opens on the model beside the finished picture, then the gauge's card.
        EXPECT_TRUE(ShowsAt(420, 600, l.cardR, l.cardG, l.cardB, 14)) << "no gauge after the last zone";
    }

    // Zoe's progress file at Home, as the program keeps it.
    void UseZoesRecord()
    {
        SetCurrentWorld(1);
        CMedium::SetHardDiskPath(WinPathFromHost(HardDisk(1)).c_str());
        g_history.SetChild(CChildProfile("Zoe", 0, 0, 0));
    }

    // From the gauge (its ball at Home) by the game's menu back to the bedroom, which
    // keeps the progress; Zoe's record there of the colouring game at that game level.
    void ExpectRecord(int level, int plays, int score)
    {
        ASSERT_TRUE(NextGameFromTheGauge(598, 600)) << "the gauge stays";
        ASSERT_TRUE(BackToThePlace(HardDisk(1) + "/Home/bedroom/_Image/bedroom.png", 740)) << "not back in the bedroom";
        UseZoesRecord();
        ASSERT_TRUE(g_history.Load());
        EXPECT_EQ(g_history.GetPlayCount(kBedroom, kColorMe, level), plays);
        EXPECT_EQ(g_history.GetLastScore(kBedroom, kColorMe, level), score);
    }

    static const int kBedroom = 3;
    static const int kColorMe = 1;
};

TEST_F(ToviRun, ColorMeFirstLevelPaintsEveryZoneInItsColour)
{
    const std::vector<Picture> pictures = PlacePictures(m_course + "/D/Exercise/ColorMe/ColorMe.ini", "bedroom");
    ASSERT_GE(pictures.size(), 2u) << "no bedroom pictures in the course";
    ASSERT_NO_FATAL_FAILURE(ToTheBedroom());
    ASSERT_NO_FATAL_FAILURE(PaintFirstLevel(kHome, pictures));
    ExpectRecord(1, 1, 10);
}

// At the third game level a click on a zone asks for its colour's name, three tries at
// most, and the zone takes its colour whatever was heard. The balloons alone are left in
// the bedroom, the blue and the green one made red; the child says "red" at every try: the
// three red balloons are heard at once, the brown basket fails its three tries, 10 - 3.
TEST_F(ToviRun, ColorMeThirdLevelAsksForEachZonesColour)
{
    const std::string ini = m_course + "/D/Exercise/ColorMe/ColorMe.ini";
    std::string text = ReadAll(ini);
    for (const char* other : {"NAME=car", "NAME=fish"}) {
        const size_t name = text.find(other, text.find("PLACE=bedroom"));
        const size_t place = text.rfind("PLACE=bedroom", name);
        ASSERT_NE(name, std::string::npos);
        ASSERT_NE(place, std::string::npos);
        text.replace(place, 13, "PLACE=nowhere");
    }
    for (const char* zone : {"250 70 blue", "360 110 green"}) {
        const size_t at = text.find(zone, text.find("NAME=balloons", text.find("PLACE=bedroom")));
        ASSERT_NE(at, std::string::npos) << zone;
        text.replace(at, std::string(zone).size(), std::string(zone).substr(0, std::string(zone).rfind(' ') + 1) + "red");
    }
    WriteAll(ini, text);
    const std::vector<Picture> pictures = PlacePictures(ini, "bedroom");
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_EQ(pictures[0].name, "balloons");
    ASSERT_EQ(pictures[0].zones.size(), 4u);
    // Zoe last chose the third game level here.
    UseZoesRecord();
    g_history.SetScore(kBedroom, kColorMe, 3, 5);
    ASSERT_TRUE(g_history.Save());
    ASSERT_TRUE(SpeakIntoMicrophone("red")) << "no speech for the microphone";

    ASSERT_NO_FATAL_FAILURE(ToTheBedroom());
    const Layout& l = kHome;
    ASSERT_TRUE(RetryUntil([&] { Key("a"); },
                           [&] { return Grab() && Near(At(l.easelX, l.easelY), l.easelR, l.easelG, l.easelB, 12); }))
        << "no colouring screen";
    ASSERT_TRUE(ShowsAt(l.curtainX, l.curtainY, 180, 30, 50, 30)) << "the curtain never closed";
    Move(1010, 10);
    for (const Zone* zone = pictures[0].zones.data(); zone != pictures[0].zones.data() + 4; ++zone) {
        const std::string& colour = zone->colour;
        const Rgb& c = ColourOf(colour);
        const int x = ScreenX(l, zone->x), y = ScreenY(l, zone->y);
        // A click the busy program drops is given again; the zone takes its colour once
        // its name was heard. The drawn pointer may still stand at the click, below and
        // right of it: the colour is looked for up and left of it too.
        EXPECT_TRUE(RetryUntil(
            [&] {
                Click(x, y);
                Move(1010, 10);
            },
            [&] {
                if (!Grab())
                    return false;
                for (const auto& [dx, dy] : {std::pair<int, int>{0, 0}, {-12, -10}, {-14, 0}})
                    if (Near(At(x + dx, y + dy), c.r, c.g, c.b, 0))
                        return true;
                return false;
            },
            45))
            << "the " << colour << " zone was not painted";
    }
    EXPECT_TRUE(ShowsAt(420, 600, l.cardR, l.cardG, l.cardB, 14)) << "no gauge after the last zone";
    EXPECT_TRUE(Eventually([this] { return TraceCount("JaugeGood") > 0; }, Alive())) << "no gauge of 7";
    ExpectRecord(3, 1, 7);
}

TEST_F(ToviRun, ColorMeInTheCityCarriesEachPotToItsZones)
{
    const std::vector<Picture> pictures = PlacePictures(m_course + "/D/Exercise/ColorMe/ColorMe.ini", "circus");
    ASSERT_GE(pictures.size(), 2u) << "no circus pictures in the course";
    ASSERT_NO_FATAL_FAILURE(ToTheCircus());
    PaintFirstLevel(kCity, pictures);
}

}  // namespace
