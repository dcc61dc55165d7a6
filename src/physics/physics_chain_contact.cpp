// Our contacts for chain children: the child edge, as the library gives it,
// is reversed when the other shape's centre lies behind it, then collided
// by the library's one-sided functions, whose ghost vertices keep a body
// from catching on the joints between a chain's segments.
#include "physics/physics_chain_contact.h"

#include <new>
#include <utility>

#include "physics/physics_box2d.h"

namespace {

// The library's one-sided tests keep a shape whose centre lies on the
// right of the edge (v1 to v2) and drop the other side; facing the edge
// towards the centre (its points and its ghosts swapped) keeps both.
void FaceTowards(b2EdgeShape* edge, b2Vec2 centre)
{
    const b2Vec2 e = edge->m_vertex2 - edge->m_vertex1;
    const b2Vec2 normal(e.y, -e.x);
    if (b2Dot(normal, centre - edge->m_vertex1) >= 0.0f) return;
    std::swap(edge->m_vertex1, edge->m_vertex2);
    std::swap(edge->m_vertex0, edge->m_vertex3);
}

// The contact table is the library's (protected statics of b2Contact):
// reached from a class of ours derived from it.
class ChainContactTable : public b2Contact {
public:
    static void Install()
    {
        if (!s_initialized) {
            InitializeRegisters();
            s_initialized = true;
        }
        AddType(&Create<b2CircleShape>, &Destroy<b2CircleShape>, b2Shape::e_chain, b2Shape::e_circle);
        AddType(&Create<b2PolygonShape>, &Destroy<b2PolygonShape>, b2Shape::e_chain, b2Shape::e_polygon);
    }

private:
    template <class Other>
    class Contact;

    template <class Other>
    static b2Contact* Create(b2Fixture* a, int32_t indexA, b2Fixture* b, int32_t indexB, b2BlockAllocator* allocator)
    {
        void* memory = allocator->Allocate(sizeof(Contact<Other>));
        return new (memory) Contact<Other>(a, indexA, b, indexB);
    }

    template <class Other>
    static void Destroy(b2Contact* contact, b2BlockAllocator* allocator)
    {
        static_cast<Contact<Other>*>(contact)->~Contact<Other>();
        allocator->Free(contact, sizeof(Contact<Other>));
    }
};

template <class Other>
class ChainContactTable::Contact : public b2Contact {
public:
    Contact(b2Fixture* a, int32_t indexA, b2Fixture* b, int32_t indexB) : b2Contact(a, indexA, b, indexB) {}

    void Evaluate(b2Manifold* manifold, const b2Transform& xfA, const b2Transform& xfB) override
    {
        const auto* chain = static_cast<const b2ChainShape*>(m_fixtureA->GetShape());
        const auto* other = static_cast<const Other*>(m_fixtureB->GetShape());
        b2EdgeShape edge;
        chain->GetChildEdge(&edge, m_indexA);
        FaceTowards(&edge, b2MulT(xfA, b2Mul(xfB, Centre(*other))));
        Collide(manifold, &edge, xfA, other, xfB);
    }

private:
    static b2Vec2 Centre(const b2CircleShape& circle) { return circle.m_p; }
    static b2Vec2 Centre(const b2PolygonShape& polygon) { return polygon.m_centroid; }
    static void Collide(b2Manifold* m, const b2EdgeShape* e, const b2Transform& xa, const b2CircleShape* c,
                        const b2Transform& xb)
    {
        b2CollideEdgeAndCircle(m, e, xa, c, xb);
    }
    static void Collide(b2Manifold* m, const b2EdgeShape* e, const b2Transform& xa, const b2PolygonShape* p,
                        const b2Transform& xb)
    {
        b2CollideEdgeAndPolygon(m, e, xa, p, xb);
    }
};

}  // namespace

void Physics_InstallTwoSidedChains()
{
    static const bool installed = (ChainContactTable::Install(), true);
    (void)installed;
}
