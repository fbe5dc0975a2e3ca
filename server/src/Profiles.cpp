/*
 * Builds a fixed list of made-up opponents by pairing each given name of a country with each of
 * its family names. The first call of GeneratedProfiles creates the list, and later calls return
 * the same one by reference. An id is the profile's place in the list, so the order of kCountries
 * and of the names in it decides the ids: a row added anywhere but at the end shifts those after
 * it. Leaderboard's constructor turns the profiles into ready opponent JSON.
 */
#include "Profiles.h"

namespace vorlix::server {
namespace {

// The two lists may differ in length; a row yields given.size() * family.size() profiles, so 4 and
// 3 names give 12.
struct CountryNames {
  const char* country;
  std::vector<const char*> given;
  std::vector<const char*> family;
};

// Common given and family names of each country, written in Latin letters.
const std::vector<CountryNames> kCountries = {
    {"US", {"James", "Emily", "Tyler", "Madison"}, {"Smith", "Johnson", "Brown"}},
    {"GB", {"Oliver", "Amelia", "Harry", "Isla"}, {"Taylor", "Evans", "Wright"}},
    {"VN", {"Minh", "Linh", "Tuan", "Huong"}, {"Nguyen", "Tran", "Pham"}},
    {"JP", {"Haruto", "Yui", "Sota", "Hina"}, {"Sato", "Suzuki", "Takahashi"}},
    {"KR", {"Minjun", "Seoyeon", "Jiho", "Haeun"}, {"Kim", "Lee", "Park"}},
    {"CN", {"Wei", "Fang", "Hao", "Xiu"}, {"Wang", "Li", "Zhang"}},
    {"IN", {"Aarav", "Priya", "Rohan", "Ananya"}, {"Sharma", "Patel", "Iyer"}},
    {"BR", {"Lucas", "Ana", "Gabriel", "Beatriz"}, {"Silva", "Santos", "Oliveira"}},
    {"MX", {"Diego", "Sofia", "Mateo", "Valeria"}, {"Hernandez", "Garcia", "Lopez"}},
    {"FR", {"Louis", "Chloe", "Hugo", "Camille"}, {"Martin", "Bernard", "Dubois"}},
    {"DE", {"Felix", "Mia", "Jonas", "Lena"}, {"Mueller", "Schmidt", "Weber"}},
    {"IT", {"Lorenzo", "Giulia", "Marco", "Chiara"}, {"Rossi", "Russo", "Ferrari"}},
    {"ES", {"Pablo", "Lucia", "Alvaro", "Carmen"}, {"Garcia", "Fernandez", "Ruiz"}},
    {"RU", {"Ivan", "Anastasia", "Dmitri", "Olga"}, {"Ivanov", "Smirnov", "Popov"}},
    {"TR", {"Emir", "Zeynep", "Yusuf", "Elif"}, {"Yilmaz", "Kaya", "Demir"}},
    {"ID", {"Budi", "Siti", "Agus", "Dewi"}, {"Santoso", "Wijaya", "Saputra"}},
    {"TH", {"Somchai", "Malee", "Niran", "Ploy"}, {"Srisai", "Chaiyaporn", "Boonmee"}},
    {"PH", {"Jose", "Maria", "Paolo", "Angel"}, {"Reyes", "Cruz", "Bautista"}},
    {"EG", {"Omar", "Mariam", "Youssef", "Nour"}, {"Hassan", "Mostafa", "Saleh"}},
    {"NG", {"Chinedu", "Ngozi", "Tunde", "Amaka"}, {"Okafor", "Adeyemi", "Bello"}},
    {"PL", {"Jakub", "Zuzanna", "Kacper", "Julia"}, {"Nowak", "Kowalski", "Wisniewski"}},
    {"SE", {"Elias", "Ebba", "William", "Saga"}, {"Andersson", "Lindberg", "Nilsson"}},
    {"CA", {"Liam", "Charlotte", "Noah", "Olivia"}, {"Tremblay", "Roy", "Gagnon"}},
    {"AR", {"Santiago", "Martina", "Benjamin", "Catalina"}, {"Gonzalez", "Rodriguez", "Fernandez"}},
    {"AU", {"Jack", "Ruby", "Cooper", "Matilda"}, {"Wilson", "Walker", "Kelly"}},
};

}  // namespace

const std::vector<GeneratedProfile>& GeneratedProfiles() {
  // The initialiser of a local static runs once, even when several threads make the first call
  // together.
  static const std::vector<GeneratedProfile> profiles = [] {
    std::vector<GeneratedProfile> list;
    for (const auto& country : kCountries) {
      for (const char* given : country.given) {
        for (const char* family : country.family) {
          // size() is read before the push, so the ids start at g0; the first GB profile, after 12
          // US ones, is g12.
          list.push_back(
              {"g" + std::to_string(list.size()), std::string(given) + " " + family, country.country});
        }
      }
    }
    return list;  // 25 countries x 4 x 3 = 300 profiles
  }();
  return profiles;
}

}  // namespace vorlix::server
