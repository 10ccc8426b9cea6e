/* A pointer for a headless wlroots compositor, which has none of its own: reads
 * commands from standard input and plays them through a virtual pointer device.
 * Commands, one a line (positions in logical pixels of the layout, fractions allowed):
 *   layout W H        the layout's size, which absolute positions are relative to
 *   move X Y          absolute motion
 *   press B | release B | click B    B: left, right or middle
 *   sync              waits until the compositor has handled everything sent, then
 *                     prints "ok" (a script reads it before looking at the result)
 */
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

static void global_added(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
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
    if (!manager) {
        fprintf(stderr, "wl_pointer: the compositor has no virtual pointers\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, NULL);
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
            const uint32_t extent_x = (uint32_t)lround(width * STEPS), extent_y = (uint32_t)lround(height * STEPS);
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)lround(x * STEPS),
                (uint32_t)lround(y * STEPS), extent_x, extent_y);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (sscanf(line, "%31s %31s", verb, arg) == 2 && button_code(arg) >= 0) {
            const int code = button_code(arg);
            const int press = strcmp(verb, "press") == 0 || strcmp(verb, "click") == 0;
            const int release = strcmp(verb, "release") == 0 || strcmp(verb, "click") == 0;
            if (press) {
                zwlr_virtual_pointer_v1_button(pointer, now_ms(), code, WL_POINTER_BUTTON_STATE_PRESSED);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
            if (release) {
                zwlr_virtual_pointer_v1_button(pointer, now_ms(), code, WL_POINTER_BUTTON_STATE_RELEASED);
                zwlr_virtual_pointer_v1_frame(pointer);
            }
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
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
