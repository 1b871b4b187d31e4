// The first-run archives, written with libzip.
#include <zip.h>

#include <cstdio>

#include "GameFiles.h"

namespace gamefiles {

bool WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
              std::string& reason) {
    std::remove(path.c_str());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t z;
        zip_error_init_with_code(&z, error);
        reason = zip_error_strerror(&z);
        zip_error_fini(&z);
        return false;
    }
    for (const auto& [name, bytes] : entries) {
        // libzip reads the buffer at close time: the entries outlive the archive here.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (source) zip_source_free(source);
            reason = zip_strerror(archive);
            zip_discard(archive);
            return false;
        }
    }
    if (zip_close(archive) != 0) {
        reason = zip_strerror(archive);
        zip_discard(archive);
        return false;
    }
    return true;
}

}  // namespace gamefiles
