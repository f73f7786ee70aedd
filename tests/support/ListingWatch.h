#pragma once
// Watches the folder listings of the shared .OBW lookup while in scope: the
// folders listed and the threads that listed them. The real listing still
// runs; the lookup's own lister comes back at the end of the scope.
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "recordings/Przeglad.h"

namespace pelorix::test {

class ListingWatch {
 public:
  struct Listing {
    std::filesystem::path Folder;
    std::thread::id Thread;
  };

  ListingWatch() {
    saved_ = ObwyFolderow::Wspolne().UstawLister([this](const std::filesystem::path& folder) {
      {
        std::lock_guard lock(mutex_);
        listings_.push_back({folder, std::this_thread::get_id()});
      }
      return ObwyFolderow::ListaFolderu(folder);
    });
  }
  ~ListingWatch() { ObwyFolderow::Wspolne().UstawLister(std::move(saved_)); }
  ListingWatch(const ListingWatch&) = delete;
  ListingWatch& operator=(const ListingWatch&) = delete;

  std::vector<Listing> Listings() const {
    std::lock_guard lock(mutex_);
    return listings_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Listing> listings_;
  ObwyFolderow::Lister saved_;
};

}  // namespace pelorix::test
