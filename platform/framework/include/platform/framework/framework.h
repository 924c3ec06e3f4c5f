// Everything of the application framework in one include.
#ifndef PLATFORM_FRAMEWORK_FRAMEWORK_H
#define PLATFORM_FRAMEWORK_FRAMEWORK_H

#include <platform/framework/object.h>
#include <platform/framework/string.h>
#include <platform/framework/collections.h>
#include <platform/framework/geometry.h>
#include <platform/framework/gdi_objects.h>
#include <platform/framework/dc.h>
#include <platform/framework/menu.h>
#include <platform/framework/file.h>
#include <platform/framework/time.h>

#include <platform/framework/framework_ids.h>
#include <platform/framework/message_map.h>
#include <platform/framework/cmd_target.h>
#include <platform/framework/wnd.h>
#include <platform/framework/controls.h>
#include <platform/framework/dialog.h>
#include <platform/framework/document.h>
#include <platform/framework/view.h>
#include <platform/framework/print.h>
#include <platform/framework/doc_template.h>
#include <platform/framework/frame_wnd.h>
#include <platform/framework/win_app.h>

#if __has_include(<platform/framework/control_bar.h>)
#include <platform/framework/control_bar.h>
#endif
#if __has_include(<platform/framework/toolbar.h>)
#include <platform/framework/toolbar.h>
#endif
#if __has_include(<platform/framework/status_bar.h>)
#include <platform/framework/status_bar.h>
#endif
#if __has_include(<platform/framework/splitter_wnd.h>)
#include <platform/framework/splitter_wnd.h>
#endif
#if __has_include(<platform/framework/file_dialog.h>)
#include <platform/framework/file_dialog.h>
#endif

#endif
