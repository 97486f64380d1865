import QtQuick
import Quillbox.Design
import Quillbox.Onboarding

// The welcome step's block: what Quillbox does, in three features.
Column {
    id: root

    required property WelcomeViewModel model

    Item { width: 1; height: 32 }
    OnboardingCard {
        width: root.width
        padding: 8
        Column {
            width: parent.width
            FeatureRow {
                width: parent.width
                kind: "text"
                icon: "clock.arrow.circlepath"
                title: "Clipboard History"
                description: "Automatically saves everything you copy"
            }
            QBGroupDivider { inset: 52 }
            FeatureRow {
                width: parent.width
                kind: "link"
                icon: "magnifyingglass"
                title: "Smart Search"
                description: "Find any copied item instantly with fuzzy search"
            }
            QBGroupDivider { inset: 52 }
            FeatureRow {
                width: parent.width
                kind: "image"
                icon: "text.viewfinder"
                title: "OCR Support"
                description: "Extract text from images automatically"
            }
        }
    }
}
