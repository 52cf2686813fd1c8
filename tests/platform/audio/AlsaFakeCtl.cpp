// A sound card for the tests of the ALSA mixer backend: an ALSA external control plugin
// ("ctl.NAME { type tovifake capture FORM }") with the controls of a typical card, its
// values in memory. FORM chooses how the card selects what it records:
//   "switches": "Mic Capture Switch" and "Line Capture Switch" (any mix of sources),
//   "source":   an enumerated "Capture Source" Mic/Line/CD (one source at a time),
//   "input":    an enumerated "Input Source" Mic/Line/CD (one source at a time).
// Like a kernel driver, a changed value is announced to every handle that subscribed.
// The tests reach the values through tovifake_value and tovifake_change.
#include <alsa/asoundlib.h>
#include <alsa/control_external.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Control {
    std::string name;
    snd_ctl_elem_type_t type;
    unsigned count;
    long minimum;
    long maximum;
    std::vector<std::string> items;  // enumerated only
    std::vector<long> values;
};

struct Handle {
    snd_ctl_ext_t ext = {};
    int pipe[2] = {-1, -1};
    std::deque<unsigned> events;  // control indexes
};

std::mutex g_mutex;
std::vector<Control> g_controls;  // made by the first open, kept by later ones
std::vector<Handle*> g_handles;

Control Integer(const char* name, unsigned count, long minimum, long maximum, long value)
{
    return {name, SND_CTL_ELEM_TYPE_INTEGER, count, minimum, maximum, {}, std::vector<long>(count, value)};
}
Control Boolean(const char* name, unsigned count, long value)
{
    return {name, SND_CTL_ELEM_TYPE_BOOLEAN, count, 0, 1, {}, std::vector<long>(count, value)};
}
Control Enumerated(const char* name, unsigned count, long value)
{
    return {name, SND_CTL_ELEM_TYPE_ENUMERATED, count, 0, 2, {"Mic", "Line", "CD"}, std::vector<long>(count, value)};
}

std::vector<Control> MakeCard(const std::string& form)
{
    std::vector<Control> c = {
        Integer("Master Playback Volume", 2, 0, 31, 20), Boolean("Master Playback Switch", 2, 1),
        Integer("PCM Playback Volume", 2, 0, 255, 128), Integer("Capture Volume", 2, 0, 63, 40),
        Boolean("Capture Switch", 2, 1),
    };
    if (form == "switches") {
        c.push_back(Integer("Mic Capture Volume", 1, -16, 15, 0));
        c.push_back(Boolean("Mic Capture Switch", 1, 1));
        c.push_back(Boolean("Line Capture Switch", 2, 0));
    } else if (form == "source") {
        c.push_back(Enumerated("Capture Source", 2, 0));
    } else {
        c.push_back(Integer("Mic Capture Volume", 1, -16, 15, 0));
        c.push_back(Enumerated("Input Source", 1, 0));
    }
    return c;
}

// Queues a value event for every subscribed handle; the lock is held.
void NotifyLocked(unsigned index)
{
    for (Handle* h : g_handles) {
        if (!h->ext.subscribed)
            continue;
        h->events.push_back(index);
        const char byte = 1;
        if (write(h->pipe[1], &byte, 1) < 0) {
            // A full pipe still has bytes to wake the reader; the queue holds the events.
        }
    }
}

// Stores new values when they are in range; announces a change.
int StoreLocked(unsigned index, const long* values)
{
    Control& c = g_controls[index];
    for (unsigned i = 0; i < c.count; ++i)
        if (values[i] < c.minimum || values[i] > c.maximum)
            return -EINVAL;
    if (std::equal(c.values.begin(), c.values.end(), values))
        return 0;
    std::copy(values, values + c.count, c.values.begin());
    NotifyLocked(index);
    return 1;
}

Handle* Of(snd_ctl_ext_t* ext) { return static_cast<Handle*>(ext->private_data); }

void Close(snd_ctl_ext_t* ext)
{
    Handle* h = Of(ext);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_handles.erase(std::remove(g_handles.begin(), g_handles.end(), h), g_handles.end());
    }
    close(h->pipe[0]);
    close(h->pipe[1]);
    delete h;
}

int ElemCount(snd_ctl_ext_t*)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return (int)g_controls.size();
}

void FillId(unsigned index, snd_ctl_elem_id_t* id)
{
    snd_ctl_elem_id_set_numid(id, index + 1);
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, g_controls[index].name.c_str());
    snd_ctl_elem_id_set_index(id, 0);
}

int ElemList(snd_ctl_ext_t*, unsigned offset, snd_ctl_elem_id_t* id)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (offset >= g_controls.size())
        return -EINVAL;
    FillId(offset, id);
    return 0;
}

snd_ctl_ext_key_t FindElem(snd_ctl_ext_t*, const snd_ctl_elem_id_t* id)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const unsigned numid = snd_ctl_elem_id_get_numid(id);
    if (numid > 0)
        return numid <= g_controls.size() ? numid - 1 : SND_CTL_EXT_KEY_NOT_FOUND;
    if (snd_ctl_elem_id_get_interface(id) != SND_CTL_ELEM_IFACE_MIXER || snd_ctl_elem_id_get_index(id) != 0)
        return SND_CTL_EXT_KEY_NOT_FOUND;
    for (size_t i = 0; i < g_controls.size(); ++i)
        if (g_controls[i].name == snd_ctl_elem_id_get_name(id))
            return i;
    return SND_CTL_EXT_KEY_NOT_FOUND;
}

int GetAttribute(snd_ctl_ext_t*, snd_ctl_ext_key_t key, int* type, unsigned* access, unsigned* count)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const Control& c = g_controls[key];
    *type = c.type;
    *access = SND_CTL_EXT_ACCESS_READWRITE;
    *count = c.count;
    return 0;
}

int GetIntegerInfo(snd_ctl_ext_t*, snd_ctl_ext_key_t key, long* minimum, long* maximum, long* step)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    *minimum = g_controls[key].minimum;
    *maximum = g_controls[key].maximum;
    *step = 1;
    return 0;
}

int GetEnumeratedInfo(snd_ctl_ext_t*, snd_ctl_ext_key_t key, unsigned* items)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    *items = (unsigned)g_controls[key].items.size();
    return 0;
}

int GetEnumeratedName(snd_ctl_ext_t*, snd_ctl_ext_key_t key, unsigned item, char* name, size_t size)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const Control& c = g_controls[key];
    if (item >= c.items.size() || size == 0)
        return -EINVAL;
    snprintf(name, size, "%s", c.items[item].c_str());
    return 0;
}

int ReadInteger(snd_ctl_ext_t*, snd_ctl_ext_key_t key, long* values)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::copy(g_controls[key].values.begin(), g_controls[key].values.end(), values);
    return 0;
}

int WriteInteger(snd_ctl_ext_t*, snd_ctl_ext_key_t key, long* values)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return StoreLocked((unsigned)key, values);
}

int ReadEnumerated(snd_ctl_ext_t*, snd_ctl_ext_key_t key, unsigned* items)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    for (size_t i = 0; i < g_controls[key].values.size(); ++i)
        items[i] = (unsigned)g_controls[key].values[i];
    return 0;
}

int WriteEnumerated(snd_ctl_ext_t*, snd_ctl_ext_key_t key, unsigned* items)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<long> values(items, items + g_controls[key].count);
    return StoreLocked((unsigned)key, values.data());
}

int ReadEvent(snd_ctl_ext_t* ext, snd_ctl_elem_id_t* id, unsigned* mask)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Handle* h = Of(ext);
    if (h->events.empty())
        return -EAGAIN;
    char byte;
    if (read(h->pipe[0], &byte, 1) < 0) {
        // Nothing to drain: the queue is what counts.
    }
    FillId(h->events.front(), id);
    h->events.pop_front();
    *mask = SND_CTL_EVENT_MASK_VALUE;
    return 1;
}

const snd_ctl_ext_callback_t kCallbacks = [] {
    snd_ctl_ext_callback_t c = {};
    c.close = Close;
    c.elem_count = ElemCount;
    c.elem_list = ElemList;
    c.find_elem = FindElem;
    c.get_attribute = GetAttribute;
    c.get_integer_info = GetIntegerInfo;
    c.get_enumerated_info = GetEnumeratedInfo;
    c.get_enumerated_name = GetEnumeratedName;
    c.read_integer = ReadInteger;
    c.read_enumerated = ReadEnumerated;
    c.write_integer = WriteInteger;
    c.write_enumerated = WriteEnumerated;
    c.read_event = ReadEvent;
    return c;
}();

long ValueLocked(const char* name, unsigned channel, unsigned* index)
{
    for (size_t i = 0; i < g_controls.size(); ++i)
        if (g_controls[i].name == name && channel < g_controls[i].count) {
            *index = (unsigned)i;
            return g_controls[i].values[channel];
        }
    return LONG_MIN;
}

}  // namespace

extern "C" {

// The stored value of one channel of a control (an item number for an enumerated one);
// LONG_MIN when the card has no such control or channel.
__attribute__((visibility("default"))) long tovifake_value(const char* name, unsigned channel)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    unsigned index;
    return ValueLocked(name, channel, &index);
}

// Changes one channel as another program would, announced to the subscribers. 0 when
// the control or the value is unknown.
__attribute__((visibility("default"))) int tovifake_change(const char* name, unsigned channel, long value)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    unsigned index;
    if (ValueLocked(name, channel, &index) == LONG_MIN)
        return 0;
    std::vector<long> values = g_controls[index].values;
    values[channel] = value;
    return StoreLocked(index, values.data()) >= 0;
}

__attribute__((visibility("default"))) SND_CTL_PLUGIN_DEFINE_FUNC(tovifake)
{
    (void)root;
    std::string form = "switches";
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf)
    {
        snd_config_t* n = snd_config_iterator_entry(i);
        const char* id;
        if (snd_config_get_id(n, &id) < 0)
            continue;
        if (strcmp(id, "comment") == 0 || strcmp(id, "type") == 0)
            continue;
        const char* text;
        if (strcmp(id, "capture") == 0 && snd_config_get_string(n, &text) == 0) {
            form = text;
            continue;
        }
        SNDERR("Unknown field %s", id);
        return -EINVAL;
    }
    if (form != "switches" && form != "source" && form != "input")
        return -EINVAL;

    auto* h = new Handle;
    if (pipe2(h->pipe, O_NONBLOCK | O_CLOEXEC) < 0) {
        delete h;
        return -errno;
    }
    h->ext.version = SND_CTL_EXT_VERSION;
    h->ext.card_idx = 0;
    snprintf(h->ext.id, sizeof(h->ext.id), "ToviFake");
    snprintf(h->ext.driver, sizeof(h->ext.driver), "tovifake");
    snprintf(h->ext.name, sizeof(h->ext.name), "Tovi Fake Card");
    snprintf(h->ext.longname, sizeof(h->ext.longname), "Tovi Fake Card (%s)", form.c_str());
    snprintf(h->ext.mixername, sizeof(h->ext.mixername), "Tovi Fake Mixer");
    h->ext.poll_fd = h->pipe[0];
    h->ext.callback = &kCallbacks;
    h->ext.private_data = h;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_controls.empty())
            g_controls = MakeCard(form);
        g_handles.push_back(h);
    }
    const int err = snd_ctl_ext_create(&h->ext, name, mode);
    if (err < 0) {
        Close(&h->ext);
        return err;
    }
    *handlep = h->ext.handle;
    return 0;
}

__attribute__((visibility("default"))) SND_CTL_PLUGIN_SYMBOL(tovifake)

}  // extern "C"
