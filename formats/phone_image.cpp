// The phone book as a whole image: the dialer's order and the whole-file read
// and write.
#include "formats/phone_image.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "formats/menu_records.h"
#include "platform/host_file.h"

// Turns the bytes of a phone book into a header, an entry array and the bytes left over, and back
// again. Reading replaces an impossible count and keeps what follows the counted entries, so that
// writing puts it back behind them. Texts are not terminated on reading, so the comparison stops
// at the field's width.
bool phone_name_before(const PhoneEntry& a, const PhoneEntry& b) {
  return strncmp(a.name, b.name, PHONE_TEXT_BYTES) < 0;
}

void sort_phone_entries(PhoneEntry* entries, int count) { std::sort(entries, entries + count, phone_name_before); }

void terminate_phone_texts(PhoneEntry* entry) {
  entry->name[PHONE_TEXT_MAX] = '\0';
  entry->number[PHONE_TEXT_MAX] = '\0';
}

bool read_phone_image(const std::string& file, PhoneBookImage* image, std::string* error) {
  *image = PhoneBookImage{};
  std::vector<uint8_t> bytes;
  if (host_read_file(file, &bytes, DATA_FILE_MAX_BYTES) != 0) {
    int failure = errno;
    if (failure == ENOENT) return true;
    *error = file + ": " + (failure == EINVAL ? "not a regular file" : strerror(failure));
    errno = failure;
    return false;
  }
  // An empty file is a fresh header (and an empty vector has no data to copy).
  if (!bytes.empty()) memcpy(&image->header, bytes.data(), std::min(bytes.size(), size_t(PHONE_HEADER_SIZE)));
  size_t whole = bytes.size() < size_t(PHONE_HEADER_SIZE) ? 0 : (bytes.size() - PHONE_HEADER_SIZE) / PHONE_ENTRY_SIZE;
  int count = image->header.count;
  if (count < 0 || count > PHONE_MAX_ENTRIES) count = int(std::min(whole, size_t(PHONE_MAX_ENTRIES)));
  // A file shorter than its count gives zero entries at the end, as in the dialer.
  image->entries.assign(size_t(count), PhoneEntry{});
  size_t entry_bytes =
      std::min(size_t(count) * PHONE_ENTRY_SIZE, bytes.size() - std::min(bytes.size(), size_t(PHONE_HEADER_SIZE)));
  if (entry_bytes > 0) memcpy(image->entries.data(), bytes.data() + PHONE_HEADER_SIZE, entry_bytes);
  size_t end = PHONE_HEADER_SIZE + size_t(count) * PHONE_ENTRY_SIZE;
  if (bytes.size() > end) image->trailing.assign(bytes.begin() + long(end), bytes.end());
  image->header.count = int16_t(count);
  return true;
}

std::vector<uint8_t> phone_image_bytes(const PhoneBookImage& image) {
  PhoneBookHeader header = image.header;
  // The array's size decides the count, so entries added or removed need no header update.
  header.count = int16_t(image.entries.size());
  size_t entry_bytes = image.entries.size() * sizeof(PhoneEntry);
  std::vector<uint8_t> bytes(sizeof header + entry_bytes + image.trailing.size());
  memcpy(bytes.data(), &header, sizeof header);
  if (entry_bytes > 0) memcpy(bytes.data() + sizeof header, image.entries.data(), entry_bytes);
  if (!image.trailing.empty())
    memcpy(bytes.data() + sizeof header + entry_bytes, image.trailing.data(), image.trailing.size());
  return bytes;
}
