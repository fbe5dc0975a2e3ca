#pragma once
// The tracker's event records. Each record type is one analytics event: its first field `eventName`
// has a single member, the event's name; every other enumeration starts with NONE, which marks the
// field as absent, and a text field is absent while unset. The member names are the texts sent, so
// they are spelled exactly as the analytics reports expect them (leading underscores included).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {
namespace detail {

/// The member names of an enumeration, split from the text of its member list.
class EnumNames {
 public:
  explicit EnumNames(std::string_view list);
  std::string_view At(int index) const;

 private:
  std::vector<std::string> names_;
};

}  // namespace detail

// Declares the enumeration `Type` with members 0, 1, ... and EnumText(Type), the text of a member.
#define VORLIX_TRACKER_ENUM(Type, ...)                            \
  enum class Type : int { __VA_ARGS__ };                          \
  friend std::string_view EnumText(Type v) {                      \
    static const ::vorlix::detail::EnumNames names(#__VA_ARGS__); \
    return names.At(static_cast<int>(v));                         \
  }

/// A text field: absent while unset.
using TrackerText = std::optional<std::string>;

struct Feature_PLAY_MODE {
  VORLIX_TRACKER_ENUM(EventName, play_mode)
  VORLIX_TRACKER_ENUM(ActionType, NONE, _start, _end, _action)
  VORLIX_TRACKER_ENUM(TypeMode, NONE, _online, _story, _versus, _tournament)
  VORLIX_TRACKER_ENUM(ActionName, NONE, _quit, _replay)
  VORLIX_TRACKER_ENUM(Status, NONE, _win, _lose)
  VORLIX_TRACKER_ENUM(From, NONE, _pause, _popupend)

  EventName eventName = EventName::play_mode;
  TrackerText duration;
  ActionType action_type = ActionType::NONE;
  TypeMode type_mode = TypeMode::NONE;
  ActionName action_name = ActionName::NONE;
  Status status = Status::NONE;
  From from = From::NONE;

  template <typename F>
  void ForEachField(F&& f) const {
    f("eventName", eventName);
    f("duration", duration);
    f("action_type", action_type);
    f("type_mode", type_mode);
    f("action_name", action_name);
    f("status", status);
    f("from", from);
  }
};

struct Feature_LEVEL_STORY {
  VORLIX_TRACKER_ENUM(EventName, level_story)
  VORLIX_TRACKER_ENUM(ActionType, NONE, _start, _end)
  VORLIX_TRACKER_ENUM(Star, NONE, _1, _2, _3)
  VORLIX_TRACKER_ENUM(Status, NONE, _win, _lose)

  EventName eventName = EventName::level_story;
  TrackerText value;
  ActionType action_type = ActionType::NONE;
  Star star = Star::NONE;
  Status status = Status::NONE;

  template <typename F>
  void ForEachField(F&& f) const {
    f("eventName", eventName);
    f("value", value);
    f("action_type", action_type);
    f("star", star);
    f("status", status);
  }
};

struct Feature_LEVEL_USER {
  VORLIX_TRACKER_ENUM(EventName, level_user)

  EventName eventName = EventName::level_user;
  TrackerText value;

  template <typename F>
  void ForEachField(F&& f) const {
    f("eventName", eventName);
    f("value", value);
  }
};

struct Feature_UNLOCK_ITEM {
  VORLIX_TRACKER_ENUM(EventName, unlock_item)
  VORLIX_TRACKER_ENUM(TypeItem, NONE, _character, _pet)
  VORLIX_TRACKER_ENUM(ActionName, NONE, _unlock, _click_button)
  VORLIX_TRACKER_ENUM(TypeUnlock, NONE, _ads, _coin)

  EventName eventName = EventName::unlock_item;
  TypeItem type_item = TypeItem::NONE;
  ActionName action_name = ActionName::NONE;
  TypeUnlock type_unlock = TypeUnlock::NONE;
  TrackerText name_item;

  template <typename F>
  void ForEachField(F&& f) const {
    f("eventName", eventName);
    f("type_item", type_item);
    f("action_name", action_name);
    f("type_unlock", type_unlock);
    f("name_item", name_item);
  }
};

struct Feature_UPGRADE_HERO {
  VORLIX_TRACKER_ENUM(EventName, upgrade_hero)
  VORLIX_TRACKER_ENUM(TypeUnlock, NONE, _ads, _coin)

  EventName eventName = EventName::upgrade_hero;
  TypeUnlock type_unlock = TypeUnlock::NONE;
  TrackerText name_item;

  template <typename F>
  void ForEachField(F&& f) const {
    f("eventName", eventName);
    f("type_unlock", type_unlock);
    f("name_item", name_item);
  }
};

struct Feature_SLOT_MACHINE {
  VORLIX_TRACKER_ENUM(EventName, slot_machine)
  VORLIX_TRACKER_ENUM(TypeSpine, NONE, _coin, _ads)

  EventName eventName = EventName::slot_machine;
  TypeSpine type_spine = TypeSpine::NONE;

  template <typename F>
  void ForEachField(F&& f) const {
    f("eventName", eventName);
    f("type_spine", type_spine);
  }
};

struct Feature_LOGIN_FB {
  VORLIX_TRACKER_ENUM(EventName, login_fb)
  VORLIX_TRACKER_ENUM(ActionName, NONE, _click_login, _auto_login)

  EventName eventName = EventName::login_fb;
  ActionName action_name = ActionName::NONE;

  template <typename F>
  void ForEachField(F&& f) const {
    f("eventName", eventName);
    f("action_name", action_name);
  }
};

struct Feature_QUEST {
  VORLIX_TRACKER_ENUM(EventName, quest)
  VORLIX_TRACKER_ENUM(ActionName, NONE, _click_play, _get_reward)

  EventName eventName = EventName::quest;
  ActionName action_name = ActionName::NONE;
  TrackerText value;

  template <typename F>
  void ForEachField(F&& f) const {
    f("eventName", eventName);
    f("action_name", action_name);
    f("value", value);
  }
};

struct Feature_ACHIEVEMENT {
  VORLIX_TRACKER_ENUM(EventName, achievement)

  EventName eventName = EventName::achievement;
  TrackerText value;

  template <typename F>
  void ForEachField(F&& f) const {
    f("eventName", eventName);
    f("value", value);
  }
};

/// Defined for the advert reports; the game sends the "ads_impress" event instead.
struct Feature_AD_STATUS {
  VORLIX_TRACKER_ENUM(EventName, ad_status)
  VORLIX_TRACKER_ENUM(ActionName, NONE, _ads_reward, _force_ads, _)
  VORLIX_TRACKER_ENUM(StatusResult, NONE, _fail, _succeed)
  VORLIX_TRACKER_ENUM(StatusInternet, NONE, _yes, _no)

  EventName eventName = EventName::ad_status;
  ActionName action_name = ActionName::NONE;
  TrackerText status_Ad_position;
  StatusResult status_result = StatusResult::NONE;
  StatusInternet status_internet = StatusInternet::NONE;

  template <typename F>
  void ForEachField(F&& f) const {
    f("eventName", eventName);
    f("action_name", action_name);
    f("status_Ad_position", status_Ad_position);
    f("status_result", status_result);
    f("status_internet", status_internet);
  }
};

/// A user property: the member name of `user_properties` is the property's name.
struct USER_PROPERTIES {
  VORLIX_TRACKER_ENUM(USER_PROPERTIES_TYPE, UserPropetties, time_play, sort_currency_current, level_story,
                      count_character, count_pet, count_onlinebattle, login_fb, count_quest,
                      count_achievement, level_user)

  USER_PROPERTIES_TYPE user_properties = USER_PROPERTIES_TYPE::UserPropetties;
  std::string value;
};

}  // namespace vorlix
