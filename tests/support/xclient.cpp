// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "tests/support/xclient.h"

#include <xcb/damage.h>
#include <xcb/res.h>

#include <algorithm>
#include <cstring>

#include <poll.h>

namespace testsupport {

XClient::XClient(const char *display)
    : m_connection(xcb_connect(display, nullptr))
{
}

XClient::~XClient()
{
    xcb_disconnect(m_connection);
}

bool XClient::isConnected() const
{
    return xcb_connection_has_error(m_connection) == 0;
}

xcb_window_t XClient::root() const
{
    return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

std::vector<xcb_window_t> XClient::children(xcb_window_t window)
{
    std::vector<xcb_window_t> result;
    if (xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr)) {
        const xcb_window_t *first = xcb_query_tree_children(tree);
        result.assign(first, first + xcb_query_tree_children_length(tree));
        free(tree);
    }
    return result;
}

QImage XClient::grab(const QRect &area)
{
    xcb_get_image_reply_t *reply = xcb_get_image_reply(m_connection,
                                                       xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), int16_t(area.x()), int16_t(area.y()),
                                                                     uint16_t(area.width()), uint16_t(area.height()), ~0u),
                                                       nullptr);
    if (!reply)
        return {};
    // A 24-bit screen stores each pixel in 32 bits, as QImage::Format_RGB32 does.
    QImage image(area.size(), QImage::Format_RGB32);
    const auto *data = xcb_get_image_data(reply);
    const int rowBytes = xcb_get_image_data_length(reply) / area.height();
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(image.scanLine(y), data + y * rowBytes, size_t(area.width()) * 4);
    free(reply);
    return image;
}

xcb_atom_t XClient::atom(const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

QByteArray XClient::property(xcb_window_t window, const char *name)
{
    xcb_get_property_reply_t *reply
        = xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, window, atom(name), XCB_ATOM_ANY, 0, 4096), nullptr);
    if (!reply)
        return {};
    QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    free(reply);
    return value;
}

std::vector<uint32_t> XClient::cardinals(xcb_window_t window, const char *name)
{
    const QByteArray value = property(window, name);
    std::vector<uint32_t> items(size_t(value.size()) / 4);
    if (!items.empty())
        std::memcpy(items.data(), value.constData(), items.size() * 4);
    return items;
}

QList<QByteArray> XClient::atomNames(xcb_window_t window, const char *name)
{
    QList<QByteArray> names;
    for (const uint32_t item : cardinals(window, name)) {
        xcb_get_atom_name_reply_t *reply = xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, item), nullptr);
        if (reply) {
            names.append(QByteArray(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply)));
            free(reply);
        }
    }
    return names;
}

void XClient::setText(xcb_window_t window, const char *name, const QByteArray &text)
{
    if (text.isEmpty())
        xcb_delete_property(m_connection, window, atom(name));
    else
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(name), XCB_ATOM_STRING, 8, uint32_t(text.size()), text.constData());
    sync();
}

pid_t XClient::processOf(xcb_window_t window)
{
    const std::vector<uint32_t> pid = cardinals(window, "_NET_WM_PID");
    return pid.size() == 1 ? pid_t(pid.front()) : 0;
}

pid_t XClient::localClientProcessOf(xcb_window_t window)
{
    if (!hasResourceExtension())
        return 0;
    const xcb_res_client_id_spec_t owner{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    pid_t pid = 0;
    if (xcb_res_query_client_ids_reply_t *reply = xcb_res_query_client_ids_reply(m_connection, xcb_res_query_client_ids(m_connection, 1, &owner), nullptr)) {
        for (auto id = xcb_res_query_client_ids_ids_iterator(reply); id.rem; xcb_res_client_id_value_next(&id)) {
            if (id.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)
                pid = pid_t(*xcb_res_client_id_value_value(id.data));
        }
        free(reply);
    }
    return pid;
}

bool XClient::isViewable(xcb_window_t window)
{
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    free(reply);
    return viewable;
}

QRect XClient::frameGeometry(xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    xcb_translate_coordinates_reply_t *origin
        = xcb_translate_coordinates_reply(m_connection, xcb_translate_coordinates(m_connection, window, root(), 0, 0), nullptr);
    QRect result;
    if (geometry && origin) {
        std::vector<uint32_t> extents = cardinals(window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
        extents.resize(4);
        result = QRect(origin->dst_x - int(extents[0]), origin->dst_y - int(extents[2]), geometry->width + int(extents[0] + extents[1]),
                       geometry->height + int(extents[2] + extents[3]));
    }
    free(geometry);
    free(origin);
    return result;
}

void XClient::closeWindow(xcb_window_t window)
{
    sendClientMessage(window, window, atom("WM_PROTOCOLS"), {atom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME});
}

void XClient::minimise(xcb_window_t window)
{
    constexpr uint32_t IconicState = 3;
    sendClientMessage(root(), window, atom("WM_CHANGE_STATE"), {IconicState});
}

void XClient::activate(xcb_window_t window)
{
    constexpr uint32_t FromPager = 2;
    sendClientMessage(root(), window, atom("_NET_ACTIVE_WINDOW"), {FromPager, XCB_CURRENT_TIME});
}

void XClient::pressKey(xcb_window_t window, uint32_t keysym, uint16_t state)
{
    const xcb_keycode_t code = keycodeOf(keysym);
    for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = code;
        event.time = XCB_CURRENT_TIME;
        event.root = root();
        event.event = window;
        event.same_screen = 1;
        event.state = state;
        const uint32_t mask = type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
        xcb_send_event(m_connection, 0, window, mask, reinterpret_cast<const char *>(&event));
    }
    sync();
}

void XClient::sync()
{
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void XClient::watchDesktop()
{
    selectEvents(root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    sync();
}

QList<QSize> XClient::frameSizesSinceMapped(xcb_window_t window)
{
    sync();
    readEvents();
    xcb_window_t frame = window;
    for (const DesktopEvent &seen : m_desktopEvents) {
        if (seen.type == XCB_REPARENT_NOTIFY && seen.window == window && seen.parent != root())
            frame = seen.parent;
    }
    QList<QSize> sizes;
    QSize current;
    bool mapped = false;
    for (const DesktopEvent &seen : m_desktopEvents) {
        if (seen.window != frame)
            continue;
        if (seen.type == XCB_CREATE_NOTIFY || seen.type == XCB_CONFIGURE_NOTIFY)
            current = seen.size;
        mapped = mapped || seen.type == XCB_MAP_NOTIFY;
        if (mapped && (sizes.empty() || sizes.back() != current))
            sizes.append(current);
    }
    return sizes;
}

void XClient::selectEvents(xcb_window_t window, uint32_t mask)
{
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
}

bool XClient::watchDrawing(xcb_window_t window, DrawingReports reports)
{
    if (m_drawingEvent < 0) {
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            return false;
        free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
        m_drawingEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    }
    // Without the damage ever being taken back, a report of a non-empty
    // region comes once: the first drawing.
    const uint8_t level = reports == DrawingReports::Every ? XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES : XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY;
    xcb_damage_create(m_connection, xcb_generate_id(m_connection), window, level);
    xcb_flush(m_connection);
    return true;
}

bool XClient::isDrawing(const xcb_generic_event_t *event) const
{
    return m_drawingEvent >= 0 && (event->response_type & 0x7f) == m_drawingEvent;
}

QRect XClient::drawnArea(const xcb_generic_event_t *drawing)
{
    const xcb_rectangle_t &area = reinterpret_cast<const xcb_damage_notify_event_t *>(drawing)->area;
    return {area.x, area.y, area.width, area.height};
}

XClient::Event XClient::nextEvent(int timeoutMilliseconds)
{
    if (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        return Event(event);
    pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    if (!isConnected() || poll(&descriptor, 1, timeoutMilliseconds) <= 0)
        return nullptr;
    return Event(xcb_poll_for_event(m_connection));
}

std::map<std::string, long> XClient::resourcesOfClientOf(xcb_window_t window)
{
    std::map<std::string, long> counts;
    if (!hasResourceExtension())
        return counts;
    xcb_res_query_client_resources_reply_t *resources
        = xcb_res_query_client_resources_reply(m_connection, xcb_res_query_client_resources(m_connection, window), nullptr);
    xcb_res_query_client_pixmap_bytes_reply_t *pixmaps
        = xcb_res_query_client_pixmap_bytes_reply(m_connection, xcb_res_query_client_pixmap_bytes(m_connection, window), nullptr);
    if (resources && pixmaps) {
        for (auto it = xcb_res_query_client_resources_types_iterator(resources); it.rem; xcb_res_type_next(&it)) {
            std::string kind = "atom " + std::to_string(it.data->resource_type);
            if (xcb_get_atom_name_reply_t *reply = xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, it.data->resource_type), nullptr)) {
                kind.assign(xcb_get_atom_name_name(reply), size_t(xcb_get_atom_name_name_length(reply)));
                free(reply);
            }
            counts[kind] = long(it.data->count);
        }
        counts["pixmap bytes"] = long((uint64_t(pixmaps->bytes_overflow) << 32) | pixmaps->bytes);
    }
    free(resources);
    free(pixmaps);
    return counts;
}

bool XClient::hasResourceExtension()
{
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_res_id);
    if (!extension || !extension->present)
        return false;
    free(xcb_res_query_version_reply(m_connection, xcb_res_query_version(m_connection, 1, 2), nullptr));
    return true;
}

uint32_t XClient::ping(xcb_window_t window)
{
    // The client answers by sending the message back to the root window:
    // Qt sends it to those who watch the root window's structure, others to
    // those who watch its substructure.
    selectEvents(root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    const uint32_t token = ++m_lastToken;
    m_pings.emplace(token, window);
    // The token stands in the time stamp, which the client sends back
    // unchanged.
    sendClientMessage(window, window, atom("WM_PROTOCOLS"), {atom("_NET_WM_PING"), token, window});
    return token;
}

uint32_t XClient::askWindowManager()
{
    if (m_questionWindow == XCB_WINDOW_NONE) {
        m_questionWindow = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_questionWindow, root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_EVENT_MASK, &events);
    }
    const uint32_t token = ++m_lastToken;
    m_windowManagerQuestions.push_back(token);
    sendClientMessage(root(), m_questionWindow, atom("_NET_REQUEST_FRAME_EXTENTS"), {});
    return token;
}

bool XClient::answered(uint32_t token)
{
    readEvents();
    return m_answered.count(token) != 0;
}

void XClient::readEvents()
{
    while (const Event event{xcb_poll_for_event(m_connection)}) {
        noteDesktopEvent(event.get());
        noteAnswer(event.get());
    }
}

void XClient::noteAnswer(const xcb_generic_event_t *event)
{
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
        if (message->window != root() || message->format != 32 || message->data.data32[0] != atom("_NET_WM_PING"))
            break;
        const auto ping = m_pings.find(message->data.data32[1]);
        if (ping != m_pings.end() && ping->second == message->data.data32[2]) {
            m_answered.insert(ping->first);
            m_pings.erase(ping);
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto *changed = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (changed->window == m_questionWindow && changed->atom == atom("_NET_FRAME_EXTENTS") && changed->state == XCB_PROPERTY_NEW_VALUE
            && !m_windowManagerQuestions.empty()) {
            m_answered.insert(m_windowManagerQuestions.front());
            m_windowManagerQuestions.pop_front();
        }
        break;
    }
    default:
        break;
    }
}

void XClient::noteDesktopEvent(const xcb_generic_event_t *event)
{
    switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
        const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event);
        const int border = 2 * created->border_width;
        m_desktopEvents.push_back({XCB_CREATE_NOTIFY, created->window, created->parent, QSize(created->width + border, created->height + border)});
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto *configured = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
        const int border = 2 * configured->border_width;
        m_desktopEvents.push_back({XCB_CONFIGURE_NOTIFY, configured->window, XCB_WINDOW_NONE, QSize(configured->width + border, configured->height + border)});
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto *reparented = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
        m_desktopEvents.push_back({XCB_REPARENT_NOTIFY, reparented->window, reparented->parent, {}});
        break;
    }
    case XCB_MAP_NOTIFY:
        m_desktopEvents.push_back({XCB_MAP_NOTIFY, reinterpret_cast<const xcb_map_notify_event_t *>(event)->window, XCB_WINDOW_NONE, {}});
        break;
    default:
        break;
    }
}

void XClient::sendClientMessage(xcb_window_t destination, xcb_window_t window, xcb_atom_t type, std::initializer_list<uint32_t> data)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    const uint32_t mask = destination == window ? XCB_EVENT_MASK_NO_EVENT : XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_send_event(m_connection, 0, destination, mask, reinterpret_cast<const char *>(&event));
    sync();
}

xcb_keycode_t XClient::keycodeOf(uint32_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *reply
        = xcb_get_keyboard_mapping_reply(m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)), nullptr);
    xcb_keycode_t found = 0;
    if (reply) {
        const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(reply);
        for (int i = 0; i < count * reply->keysyms_per_keycode && !found; ++i) {
            if (keysyms[i] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i / reply->keysyms_per_keycode);
        }
        free(reply);
    }
    return found;
}

} // namespace testsupport
