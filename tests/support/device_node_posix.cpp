#include "support/device_node.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

bool make_character_device(const std::string& path, unsigned major, unsigned minor) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) == 0;
}
