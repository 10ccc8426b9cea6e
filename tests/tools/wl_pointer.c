/* A pointer for a headless compositor, which has none of its own: reads commands from
 * standard input and plays them through the compositor's virtual pointer (wlroots) or
 * its fake input (KWin, which also takes keys).
 * Commands, one a line (positions in logical pixels of the layout, fractions allowed):
 *   layout W H        the layout's size, which absolute positions are relative to
 *   move X Y          absolute motion
 *   press B | release B | click B    B: left, right or middle
 *   key K...          KWin only: presses the keys in turn and releases them in reverse
 *                     (K: Escape, Return, Control_L, Shift_L, a letter, Left/Right/Up/Down)
 *   sync              waits until the compositor has handled everything sent, then
 *                     prints "ok" (a script reads it before looking at the result)
 */
#include "kde-fake-input-client.h"
#include "wlr-virtual-pointer-v1-client.h"

#include <linux/input-event-codes.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

/* Fine enough for any position the tests aim at: 1/600 of a logical pixel is a whole
 * number of steps for a device pixel at 100 %, 150 %, 200 % and 300 %. */
#define STEPS 600u

static struct zwlr_virtual_pointer_manager_v1* manager;
static struct org_kde_kwin_fake_input* fake_input;

static void global_added(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
    else if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_removed(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = { global_added, global_removed };

static uint32_t now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint32_t)(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

static int button_code(const char* name)
{
    if (strcmp(name, "left") == 0)
        return BTN_LEFT;
    if (strcmp(name, "right") == 0)
        return BTN_RIGHT;
    if (strcmp(name, "middle") == 0)
        return BTN_MIDDLE;
    return -1;
}

static int key_code(const char* name)
{
    static const struct {
        const char* name;
        int code;
    } keys[] = { { "Escape", KEY_ESC }, { "Return", KEY_ENTER }, { "Control_L", KEY_LEFTCTRL },
        { "Shift_L", KEY_LEFTSHIFT }, { "Left", KEY_LEFT }, { "Right", KEY_RIGHT }, { "Up", KEY_UP },
        { "Down", KEY_DOWN }, { "Tab", KEY_TAB }, { "space", KEY_SPACE } };
    static const int letters[] = { KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J,
        KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X,
        KEY_Y, KEY_Z };
    if (name[0] >= 'a' && name[0] <= 'z' && name[1] == 0)
        return letters[name[0] - 'a'];
    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i)
        if (strcmp(name, keys[i].name) == 0)
            return keys[i].code;
    return -1;
}

/* "key A B C": A, B, C pressed in turn, then released in reverse. */
static void play_keys(char* names)
{
    int codes[8], count = 0;
    for (char* name = strtok(names, " \t\n"); name && count < 8; name = strtok(NULL, " \t\n")) {
        const int code = key_code(name);
        if (code < 0) {
            fprintf(stderr, "wl_pointer: no such key: %s\n", name);
            return;
        }
        codes[count++] = code;
    }
    for (int i = 0; i < count; ++i)
        org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)codes[i], WL_KEYBOARD_KEY_STATE_PRESSED);
    for (int i = count - 1; i >= 0; --i)
        org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)codes[i], WL_KEYBOARD_KEY_STATE_RELEASED);
}

static void motion(struct zwlr_virtual_pointer_v1* pointer, double x, double y, double width, double height)
{
    if (fake_input) {
        org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_double(x), wl_fixed_from_double(y));
        return;
    }
    const uint32_t extent_x = (uint32_t)lround(width * STEPS), extent_y = (uint32_t)lround(height * STEPS);
    zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)lround(x * STEPS), (uint32_t)lround(y * STEPS),
        extent_x, extent_y);
    zwlr_virtual_pointer_v1_frame(pointer);
}

static void button(struct zwlr_virtual_pointer_v1* pointer, int code, enum wl_pointer_button_state state)
{
    if (fake_input) {
        org_kde_kwin_fake_input_button(fake_input, (uint32_t)code, state);
        return;
    }
    zwlr_virtual_pointer_v1_button(pointer, now_ms(), code, state);
    zwlr_virtual_pointer_v1_frame(pointer);
}

int main(int argc, char** argv)
{
    (void)argv;
    if (argc != 1) {
        fprintf(stderr, "usage: wl_pointer < commands\n");
        return 2;
    }
    double width = 1920, height = 1080;
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wl_pointer: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    struct zwlr_virtual_pointer_v1* pointer = NULL;
    if (manager) {
        fake_input = NULL;
        pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, NULL);
    } else if (fake_input) {
        org_kde_kwin_fake_input_authenticate(fake_input, "Tintora tests", "plays the tests' pointer and keys");
    } else {
        fprintf(stderr, "wl_pointer: the compositor offers neither virtual pointers nor fake input\n");
        return 1;
    }
    wl_display_roundtrip(display);

    char line[256];
    setvbuf(stdout, NULL, _IOLBF, 0);
    while (fgets(line, sizeof line, stdin)) {
        char verb[32] = "", arg[32] = "";
        double x = 0, y = 0;
        if (sscanf(line, "layout %lf %lf", &x, &y) == 2) {
            width = x;
            height = y;
            continue;
        }
        if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
            motion(pointer, x, y, width, height);
        } else if (strncmp(line, "key ", 4) == 0 && fake_input) {
            play_keys(line + 4);
        } else if (sscanf(line, "%31s %31s", verb, arg) == 2 && button_code(arg) >= 0) {
            const int code = button_code(arg);
            const int press = strcmp(verb, "press") == 0 || strcmp(verb, "click") == 0;
            const int release = strcmp(verb, "release") == 0 || strcmp(verb, "click") == 0;
            if (press)
                button(pointer, code, WL_POINTER_BUTTON_STATE_PRESSED);
            if (release)
                button(pointer, code, WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (strncmp(line, "sync", 4) == 0) {
            wl_display_roundtrip(display);
            printf("ok\n");
            continue;
        } else {
            fprintf(stderr, "wl_pointer: cannot read: %s", line);
            continue;
        }
        wl_display_flush(display);
    }
    if (pointer)
        zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
