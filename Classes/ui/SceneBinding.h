#pragma once
// The pieces every screen built from a scene file shares: binding named nodes to its members,
// the "Assert error" box for a member the file lacks or holds as another kind, handing a nested
// screen its animation manager, and the two macros that keep a screen's binding and selector
// callbacks to one line per name.
//
//   bool HomeScreen::onAssignMember(engine::Ref* target, const std::string& memberName,
//                                   engine::Node* node) {
//       if (target != this) return false;
//       ZOZI_BIND_MEMBER("stagesMenu", stagesMenu);
//       ZOZI_BIND_MEMBER("m_title", m_title);
//       return false;
//   }
//   engine::SEL_MenuHandler HomeScreen::onResolveMenuSelector(engine::Ref* target,
//                                                             const std::string& name) {
//       if (target != this) return nullptr;
//       ZOZI_BIND_SELECTOR("playClicked", HomeScreen::playClicked);
//       return nullptr;
//   }
//
// Names are compared exactly (case-sensitive); a name the screen does not list is ignored.
//
// The "Assert error" box names a file: each screen gives the text its box shows (the game's
// texts differ from some class and file names) in its class,
//   static constexpr const char* kAssertBoxFile = "jni/../../Classes/PopupContainer.cpp";
// and code without its own shows its source file from its "Classes/" part on.

#include <string>

#include "base/Ref.h"
#include "engine/Node.h"

namespace engine {
namespace ccb {
class AnimationManager;
}
}  // namespace engine

// No text of its own: the macros below then use the source file. A screen class shadows this
// with its own static member of the same name.
inline constexpr const char* kAssertBoxFile = nullptr;

class SceneBinding {
  public:
    // Shows the engine's message box titled "Assert error" with "%s function:%s line:%d": the
    // file text, the function and the line.
    static void showAssertError(const char* file, const char* function, int line);
    // The file text of a box: the screen's own text when it has one, else the source file from
    // its "Classes/" part on (when it has one).
    static const char* assertBoxFile(const char* own, const char* sourceFile);

    // Binds one member: the node cast to T is stored in slot, or null (with the "Assert error"
    // box for file, function and line) when the node is null or of another kind. A value that
    // differs from the one held is retained and the old one released; binding the same node
    // again takes no second reference. Returns true: the name was this screen's.
    template <class T>
    static bool bindMember(T*& slot, engine::Node* node, const char* file, const char* function,
                           int line) {
        T* value = dynamic_cast<T*>(node);
        if (value == nullptr) {
            showAssertError(file, function, line);
        }
        if (value != slot) {
            engine::assignRetained(slot, value);
        }
        return true;
    }

    // For a member the screen cannot do without, checked after the read: the reader binds only
    // the names the file holds, so a name the file never mentions shows no box by itself. Shows
    // the "Assert error" box when the member is still null; returns whether it is there.
    template <class T>
    static bool requireMember(const T* member, const char* file, const char* function, int line) {
        if (member == nullptr) {
            showAssertError(file, function, line);
            return false;
        }
        return true;
    }

    // Releases a bound member (destructors).
    template <class T>
    static void releaseMember(T*& slot) {
        engine::assignRetained(slot, static_cast<T*>(nullptr));
    }

    // The animation manager the reader attached to the node, or null.
    static engine::ccb::AnimationManager* attachedManager(engine::Node* node);

    // The nested-screen hand-over: takes the manager attached to the nested screen's root,
    // keeps one reference to it in slot (releasing what slot held), detaches it from the node
    // and returns it; null (slot cleared) when the node carries none. The caller then sets the
    // completion callback to the nested screen and hands it the manager.
    static engine::ccb::AnimationManager* takeManager(engine::Node* nested,
                                                      engine::ccb::AnimationManager*& slot);
};

// The file text of the box for the code where the macro stands.
#define ZOZI_ASSERT_BOX_FILE SceneBinding::assertBoxFile(kAssertBoxFile, __FILE__)

// Inside a member-binding callback whose parameters are named memberName and node.
#define ZOZI_BIND_MEMBER(NAME, MEMBER)                                                    \
    do {                                                                                  \
        if (memberName == (NAME)) {                                                       \
            return SceneBinding::bindMember(MEMBER, node, ZOZI_ASSERT_BOX_FILE, __func__, \
                                            __LINE__);                                    \
        }                                                                                 \
    } while (false)

// The same, reporting the given line: the line a screen's box names where the game fixes it.
#define ZOZI_BIND_MEMBER_AT(NAME, MEMBER, LINE)                                                  \
    do {                                                                                         \
        if (memberName == (NAME)) {                                                              \
            return SceneBinding::bindMember(MEMBER, node, ZOZI_ASSERT_BOX_FILE, __func__, LINE); \
        }                                                                                        \
    } while (false)

// After the read, for a member the screen needs.
#define ZOZI_REQUIRE_MEMBER(MEMBER) \
    SceneBinding::requireMember(MEMBER, ZOZI_ASSERT_BOX_FILE, __func__, __LINE__)

// Inside a menu-selector callback whose name parameter is named name.
#define ZOZI_BIND_SELECTOR(NAME, METHOD)  \
    do {                                  \
        if (name == (NAME)) {             \
            return menu_selector(METHOD); \
        }                                 \
    } while (false)
