// The whole kernel layer of the platform.
#ifndef PLATFORM_KERNEL_KERNEL_H
#define PLATFORM_KERNEL_KERNEL_H

#include <platform/kernel/debug.h>
#include <platform/kernel/files.h>
#include <platform/kernel/format.h>
#include <platform/kernel/memory.h>
#include <platform/kernel/module.h>
#include <platform/kernel/process.h>
#include <platform/kernel/profile.h>
#include <platform/kernel/search_path.h>
#include <platform/kernel/strings.h>

#endif
